// SQL over the payroll tables: the case-table queries with known answers,
// result types, and each point where the old engine's SQL needed care.

#include "support/PayrollTables.h"
#include "support/PxTables.h"
#include "termination/CaseQueries.h"
#include "termination/PayMonths.h"

#include "payroll/Database.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/read/ParadoxReader.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace payroll;

namespace {

class PayrollQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fixture::writePayrollBase(dir.path());
        fixture::writeTable(dir.path() + "/Cadfun.DB",
                            {{"CODFUN", pxfAlpha, 6},
                             {"NOME", pxfAlpha, 35},
                             {"NR_CPF", pxfNumber},
                             {"DT_AFAST", pxfDate},
                             {"DEPENDEN", pxfShort}},
                            {{"010036", "JOSÉ D'ÁVILA", 30.0, QDate(2023, 9, 10), 2},
                             {"000020", "Ana Souza", 10.0, QVariant(), 0},
                             {"000030", QVariant(), 5.0, QDate(2022, 1, 31), 1},
                             {"000040", "ANTONIO", 20.0, QDate(2023, 1, 15), QVariant()}});
    }
    std::unique_ptr<Query> run(const QStringList &sql, const QVariantList &params = {})
    {
        return openQuery(dir.path(), sql, params);
    }
    // The case loading's own SQL and values.
    std::unique_ptr<Query> run(const termination::SqlText &sql) { return openQuery(dir.path(), sql.lines, sql.params); }
    static QStringList column(Query &q, const QString &field)
    {
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q.text(field);
        return values;
    }
    QTemporaryDir dir;
};

TEST_F(PayrollQuery, HolidayPeriodsOfOneEmployeeOldestFirst)
{
    auto q = run(termination::feriasSql("000010"));
    ASSERT_EQ(q->rowCount(), 2);
    EXPECT_EQ(column(*q, "OCORRANO"), QStringList({"2021", "2022"}));
    q->first();
    EXPECT_EQ(q->date("DT_INIFERI"), QDate(2020, 3, 1));
    EXPECT_EQ(q->text("DT_FINFERI"), "28/02/2021");
    EXPECT_EQ(q->text("FCODIGO"), "026");
    EXPECT_EQ(q->text("FDESCRICAO"), "Férias");
    EXPECT_TRUE(q->isNull("DT_IGOZFER"));

    const FieldList &f = q->fields();
    EXPECT_EQ(f[q->fieldIndex("DT_INIFERI")].kind, FieldKind::Date);
    EXPECT_EQ(f[q->fieldIndex("VALOR")].kind, FieldKind::Number);
    EXPECT_EQ(f[q->fieldIndex("CODFUN")].kind, FieldKind::Alpha);
    EXPECT_EQ(f[q->fieldIndex("CODFUN")].size, 6);
    EXPECT_EQ(q->value("VALOR").typeId(), QMetaType::Double);
    EXPECT_EQ(q->value("DT_INIFERI").typeId(), QMetaType::QDate);
}

TEST_F(PayrollQuery, ThirteenthSalariesLeaveOutTheTerminationYear)
{
    auto q = run(termination::decimosTerceirosSql("000010", "2022"));
    EXPECT_EQ(column(*q, "OCORRANO"), QStringList({"2021"}));
    EXPECT_EQ(q->money("VALOR"), core::Money::fromInteger(1000));
}

TEST_F(PayrollQuery, MonthsOfOfficialItemsThroughHistfpAndTabrubricas)
{
    auto q = run(termination::monthsSql("000010"));
    EXPECT_EQ(column(*q, "OCORRANO"), QStringList({"2021", "2023", "2023"}));
    EXPECT_EQ(column(*q, "OCORRMES"), QStringList({"06", "01", "02"}));
}

// The months' list is read without the query; it must give the query's
// answer whatever the entries hold.
TEST_F(PayrollQuery, OfficialPayMonthsAreTheMonthsQuerysAnswer)
{
    const auto byQuery = [&](const QString &employee) {
        QVector<termination::PayMonth> months;
        auto q = run(termination::monthsSql(employee));
        for (q->first(); !q->eof(); q->next())
            months.append({q->text("OCORRANO"), q->text("OCORRMES")});
        return months;
    };
    const auto check = [&](const QString &employee, const QVector<termination::PayMonth> &expected) {
        const auto months = termination::officialPayMonths(dir.path(), employee);
        EXPECT_EQ(months, byQuery(employee)) << employee.toStdString();
        EXPECT_EQ(months, expected) << employee.toStdString();
    };
    check("000010", {{"2021", "06"}, {"2023", "01"}, {"2023", "02"}});

    const auto entry = [](const QVariant &year, const QVariant &month, const char *kind, const QVariant &item,
                          const char *employee) {
        return Row{year,       month,      kind,       item,       employee,   0.0,        1.0,       QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
    };
    // Out of key order, repeated, of other kinds, items that are not
    // official or have no code, an empty item and an empty year; months
    // "10" and "9" sort as texts.
    const QVector<Row> entries = {
        entry("2024", "9", "F", "001", "000050"),       entry("2023", "10", "F", "001", "000050"),
        entry("2024", "10", "F", "001", "000050"),      entry("2024", "9", "F", "001", "000050"),
        entry("2024", "9", "F", "101", "000050"),       entry("2022", "03", "D", "001", "000050"),
        entry("2022", "04", "F", "301", "000050"),      entry("2022", "05", "F", "999", "000050"),
        entry("2022", "06", "F", QVariant(), "000050"), entry(QVariant(), "07", "F", "001", "000050"),
        entry("2024", "11", "F", "001", "000060"),
    };
    fixture::writeTable(dir.path() + "/OCORRENC.DB", fixture::columnsOf("OCORRENC"), entries);
    check("000050", {{"", "07"}, {"2023", "10"}, {"2024", "10"}, {"2024", "9"}});
    check("000070", {});

    // Every field compared is text: a table declaring one otherwise is
    // refused before anything is compared.
    QVector<fixture::Column> numericItem = fixture::columnsOf("OCORRENC");
    numericItem[3] = {"HCODIGO", pxfShort};
    fixture::writeTable(dir.path() + "/OCORRENC.DB", numericItem, {});
    EXPECT_THROW(termination::officialPayMonths(dir.path(), "000050"), DatabaseError);
    EXPECT_THROW(run(termination::monthsSql("000050")), DatabaseError);
}

TEST_F(PayrollQuery, DiscountsAndMonthEntriesOfOneMonth)
{
    auto discounts = run(termination::outrosDescontosSql("000010", "2023", "02"));
    ASSERT_EQ(discounts->rowCount(), 1);
    EXPECT_EQ(discounts->text("HOMOLOGNET"), "301");
    EXPECT_EQ(discounts->money("VALOR").units(), 252500);
    EXPECT_EQ(discounts->text("Rubrica_Desc"), "Vale-transporte");
    EXPECT_EQ(discounts->text("NaoOfic_IncFGTS") + discounts->text("NaoOfic_IncINSS")
                  + discounts->text("NaoOfic_IncIRRF"),
              "101");

    auto entries = run(termination::monthEntriesSql("000010", "022023"));
    EXPECT_EQ(column(*entries, "HCODIGO"), QStringList({"001"}))
        << "sem código Homolognet o item não entra; outro funcionário também não";
    EXPECT_EQ(column(*run(termination::monthEntriesSql("000010", "032023")), "HCODIGO"), QStringList());

    // The pay item's columns, through Histfp and Tabrubricas.
    auto june = run(termination::monthEntriesSql("000010", "062021"));
    EXPECT_EQ(column(*june, "VALOR"), QStringList({"77"}));
    june->first();
    EXPECT_EQ(june->text("HNOME"), "Férias");
    EXPECT_EQ(june->text("Rubrica_Desc"), "Férias");
    EXPECT_EQ(june->text("Rubrica_Oficial"), "S");
    EXPECT_EQ(june->fields()[june->fieldIndex("Rubrica_Desc")].size, 100);
}

TEST_F(PayrollQuery, EmployeeListQuery)
{
    const auto list = [&](const QString &name, const QString &code) {
        QStringList sql = {" SELECT *FROM Cadfun", " Where nome is not null "};
        QVariantList params;
        if (!name.isEmpty()) {
            sql << " and NOME LIKE ?";
            params << "%" + name + "%";
        }
        if (!code.isEmpty()) {
            sql << " and CODFUN = ?";
            params << code;
        }
        sql << "order by NR_CPF";
        auto q = run(sql, params);
        return column(*q, "CODFUN");
    };
    EXPECT_EQ(list("", ""), QStringList({"000020", "000040", "010036"})) << "nome nulo nunca aparece; ordem por NR_CPF";
    EXPECT_EQ(list("AN", ""), QStringList({"000040"})) << "LIKE diferencia maiúsculas";
    EXPECT_EQ(list("An", ""), QStringList({"000020"}));
    EXPECT_EQ(list("D'ÁVILA", ""), QStringList({"010036"})) << "apóstrofo e acento";
    EXPECT_EQ(list("", "10036"), QStringList()) << "código sem zeros à esquerda não acha";
    EXPECT_EQ(list("", "010036"), QStringList({"010036"}));
    EXPECT_EQ(list("%", ""), QStringList({"000020", "000040", "010036"}));
    EXPECT_EQ(run({" SELECT *FROM Cadfun"})->fields().size(), 5);
}

TEST_F(PayrollQuery, DialectCases)
{
    // Names in any letter case, in one connection.
    EXPECT_EQ(run({"select codfun from CADFUN where Codfun = ?"}, {"000020"})->rowCount(), 1);
    EXPECT_EQ(run({"SELECT HNOME FROM histfp h WHERE h.hcodigo = ?"}, {"102"})->text("HNOME"), "13º salário");
    // Quoted "Desc" is the column; a misspelt quoted name is an error, not a text.
    EXPECT_EQ(run({"SELECT Tabrubricas.\"Desc\" D FROM Tabrubricas WHERE Codigo = ?"}, {"010"})->text("D"), "Férias");
    EXPECT_THROW(run({"SELECT Tabrubricas.\"Dsc\" FROM Tabrubricas"}), DatabaseError);
    // Text compares as text; a number bound to a text column compares as its text.
    EXPECT_EQ(run({"SELECT * FROM Ocorrenc WHERE OCORRANO = ?"}, {2021})->rowCount(), 4);
    EXPECT_EQ(run({"SELECT * FROM Ocorrenc WHERE HCODIGO = ?"}, {1})->rowCount(), 0);
    // Text bound to a number column compares as a number.
    EXPECT_EQ(column(*run({"SELECT CODFUN FROM Cadfun WHERE DEPENDEN = ?"}, {"2"}), "CODFUN"), QStringList({"010036"}));
    EXPECT_EQ(column(*run({"SELECT CODFUN FROM Cadfun WHERE NR_CPF = ?"}, {20}), "CODFUN"), QStringList({"000040"}));
    // Null tests: empty text, date and number fields are null.
    EXPECT_EQ(column(*run({"SELECT CODFUN FROM Cadfun WHERE DT_AFAST IS NULL"}), "CODFUN"), QStringList({"000020"}));
    EXPECT_EQ(column(*run({"SELECT CODFUN FROM Cadfun WHERE DEPENDEN IS NULL"}), "CODFUN"), QStringList({"000040"}));
    EXPECT_EQ(run({"SELECT * FROM Cadfun WHERE NOME = ?"}, {""})->rowCount(), 0);
    // Dates compare and sort as dates; a bound date compares with them.
    EXPECT_EQ(
        column(*run({"SELECT CODFUN FROM Cadfun WHERE DT_AFAST >= ? ORDER BY DT_AFAST DESC"}, {QDate(2022, 6, 1)}),
               "CODFUN"),
        QStringList({"010036", "000040"}));
    EXPECT_EQ(column(*run({"SELECT CODFUN FROM Cadfun WHERE DT_AFAST = ?"}, {QDate(2022, 1, 31)}), "CODFUN"),
              QStringList({"000030"}));
    // Computed columns keep the value's own type.
    auto sums = run({"SELECT CODFUN, SUM(VALOR) TOTAL, COUNT(*) N FROM Ocorrenc GROUP BY CODFUN ORDER BY CODFUN"});
    EXPECT_EQ(sums->fields()[1].kind, FieldKind::Number);
    EXPECT_EQ(sums->fields()[2].kind, FieldKind::Long);
    EXPECT_EQ(sums->text("TOTAL"), "9253,75");
}

TEST_F(PayrollQuery, BadStatementsFailWithTheFolderNamed)
{
    const QString folder = QDir::toNativeSeparators(dir.path());
    const auto message = [&](const QStringList &sql, const QVariantList &params = {}) {
        try {
            run(sql, params);
        } catch (const DatabaseError &error) {
            return error.message();
        }
        return QString("sem erro");
    };
    EXPECT_TRUE(message({"SELEC * FROM Cadfun"}).contains(folder));
    EXPECT_TRUE(message({"SELECT * FROM Cadfun WHERE CODFUN = ?"}).contains("1 valores e recebeu 0"));
    EXPECT_NE(message({"DELETE FROM Cadfun"}), "sem erro");
    EXPECT_NE(message({"ATTACH DATABASE '/tmp/x.db' AS x"}), "sem erro");
    EXPECT_NE(message({"CREATE TABLE t(a)"}), "sem erro");
    EXPECT_EQ(run({"SELECT COUNT(*) N FROM Cadfun"})->number("N"), 4) << "a tabela segue intacta";

    Query q;
    q.setFolder(dir.path());
    q.setSql({"SELECT * FROM NaoExiste"});
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(q.isOpen());
}

}  // namespace

namespace {

// An equality on a column goes through the column's index; the same
// equality inside an expression is compared by SQLite record by record. Both must find the same rows,
// whatever the type of the bound value.
TEST_F(PayrollQuery, IndexedEqualityFindsWhatAFullScanFinds)
{
    QVector<Row> rows;
    for (int i = 0; i < 400; ++i)
        rows.append({QString::number(i % 7).rightJustified(3, '0'), i % 5 - 2, i % 11 * 1000 - 3000, (i % 9) * 0.5 - 1,
                     QDate(2020, 1, 1).addDays(i % 13), i % 3 == 0, QTime(8, i % 4 * 15),
                     i % 10 == 0 ? QVariant() : QVariant(i % 4 == 0 ? "X" : "x"),
                     QStringList({"JOSÉ", "José", "ANA", "ana"})[i % 4]});
    fixture::writeTable(dir.path() + "/MISTURA.DB",
                        {{"TEXTO", pxfAlpha, 3},
                         {"CURTO", pxfShort},
                         {"LONGO", pxfLong},
                         {"NUMERO", pxfNumber},
                         {"DATA", pxfDate},
                         {"LOGICO", pxfLogical},
                         {"HORA", pxfTime},
                         {"RARO", pxfAlpha, 1},
                         {"NOME", pxfAlpha, 6}},
                        rows);
    const QVector<QPair<QString, QVariantList>> probes = {
        {"TEXTO", {"003", "3", 3, 3.0, "999", "", QVariant(), QByteArray("003"), "003 ", "0030", "00"}},
        {"CURTO", {-2, 0, 2, "1", 1.0, 1.5, 99999, "x"}},
        {"LONGO", {-3000, 7000, "7000", 7000.0, 123}},
        {"NUMERO", {-1, -1.0, 0.5, 0, 3, "0.5", 2.5}},
        {"DATA", {QDate(2020, 1, 5), "2020-01-05", QDate(2019, 1, 1), "05/01/2020"}},
        {"LOGICO", {true, false, 1, 0, 2}},
        {"HORA", {QTime(8, 15), "08:15:00.000"}},
        {"RARO", {"x", "X", QVariant()}},
        {"NOME", {"JOSÉ", "José", "JOSE", "ANA", "Ana", "JOSÉ€"}},
        {"NOME COLLATE NOCASE", {"JOSÉ", "josé", "ana"}},
    };
    for (const auto &[column, values] : probes) {
        for (const QVariant &value : values) {
            const int indexed = int(
                run({QString("SELECT COUNT(*) N FROM Mistura WHERE %1 = ?").arg(column)}, {value})->number("N"));
            const int scanned = int(
                run({QString("SELECT COUNT(*) N FROM Mistura WHERE coalesce(%1 = ?, 0)").arg(column)}, {value})
                    ->number("N"));
            EXPECT_EQ(indexed, scanned) << column.toStdString() << " = " << value.toString().toStdString();
        }
    }
    // Two indexed columns together, and a join on an indexed column.
    EXPECT_EQ(
        run({"SELECT COUNT(*) N FROM Mistura WHERE TEXTO = ? AND CURTO = ?"}, {"003", 1})->number("N"),
        run({"SELECT COUNT(*) N FROM Mistura WHERE coalesce(TEXTO = ? AND CURTO = ?, 0)"}, {"003", 1})->number("N"));
    EXPECT_EQ(
        run({"SELECT COUNT(*) N FROM Mistura a INNER JOIN Mistura b ON (b.DATA = a.DATA) WHERE a.TEXTO = ?"}, {"001"})
            ->number("N"),
        run({"SELECT COUNT(*) N FROM Mistura a INNER JOIN Mistura b ON coalesce(b.DATA = a.DATA, 0) WHERE "
             "coalesce(a.TEXTO = ?, 0)"},
            {"001"})
            ->number("N"));
}

// A date reaches SQL as the text its date functions read (yyyy-MM-dd), for
// any day the payroll may store, and an empty one as NULL.
TEST_F(PayrollQuery, DatesReachSqlAsIsoTexts)
{
    const QVector<QDate> dates = {QDate(1, 1, 1),     QDate(99, 12, 31),  QDate(1899, 12, 31), QDate(1900, 3, 1),
                                  QDate(2000, 2, 29), QDate(2024, 10, 9), QDate(9999, 12, 31)};
    QVector<Row> rows;
    for (int i = 0; i < dates.size(); ++i)
        rows.append({i, dates[i]});
    rows.append({int(dates.size()), QVariant()});
    fixture::writeTable(dir.path() + "/DATAS.DB", {{"N", pxfShort}, {"D", pxfDate}}, rows);
    auto q = run({"SELECT N, D || '' T, date(D) ISO, typeof(D) K FROM Datas ORDER BY N"}, {});
    int n = 0;
    for (q->first(); !q->eof(); q->next(), ++n) {
        if (n == dates.size()) {
            EXPECT_EQ(q->text("K"), "null");
            continue;
        }
        const QString expected = dates[n].toString(Qt::ISODate);
        EXPECT_EQ(q->text("T"), expected) << n;
        EXPECT_EQ(q->text("ISO"), expected) << n;
    }
    EXPECT_EQ(n, dates.size() + 1);
}

// A join filters its inner table once per outer row, the join key changing
// and the other keys staying: the records kept from one filter to the next
// must give, in the same order, what comparing every record gives, also when
// the statement runs again with other values or over a rewritten file.
TEST_F(PayrollQuery, InnerTableFilteredPerOuterRowMatchesAScan)
{
    const auto writeItems = [&](int valueBase) {
        QVector<Row> rows;
        for (int i = 0; i < 600; ++i)
            rows.append(
                {QString::number(i / 3 % 4).rightJustified(3, '0'), 2020 + i % 2, 1 + i / 2 % 12, valueBase + i});
        fixture::writeTable(dir.path() + "/ITENS.DB",
                            {{"CODIGO", pxfAlpha, 3}, {"ANO", pxfShort}, {"MES", pxfShort}, {"VALOR", pxfLong}}, rows);
    };
    writeItems(0);
    fixture::writeTable(dir.path() + "/CHAVES.DB", {{"K", pxfAlpha, 3}},
                        {{"002"}, {"000"}, {"002"}, {"003"}, {"009"}, {"001"}, {"000"}, {QVariant()}});
    const auto rowsOf = [&](const QString &on, const QString &where, const QVariantList &params) {
        auto q = run({"SELECT a.K, b.VALOR FROM Chaves a CROSS JOIN Itens b ON " + on + " WHERE " + where}, params);
        QStringList rows;
        for (q->first(); !q->eof(); q->next())
            rows << q->text("K") + "|" + q->text("VALOR");
        return rows;
    };
    const auto compare = [&](const QVariantList &params) {
        const QStringList indexed = rowsOf("(b.CODIGO = a.K)", "b.ANO = ? AND b.MES = ?", params);
        EXPECT_FALSE(indexed.isEmpty());
        EXPECT_EQ(indexed, rowsOf("coalesce(b.CODIGO = a.K, 0)", "coalesce(b.ANO = ? AND b.MES = ?, 0)", params))
            << params[0].toInt() << "/" << params[1].toInt();
        return indexed;
    };
    const QStringList first = compare({2021, 5});
    compare({2020, 5});
    compare({2021, 7});
    EXPECT_EQ(compare({2021, 5}), first);

    QThread::msleep(20);
    writeItems(1000);
    const QStringList rewritten = compare({2021, 5});
    ASSERT_EQ(rewritten.size(), first.size());
    EXPECT_NE(rewritten, first) << "o arquivo regravado é lido de novo";
}

// A large table filtered again and again with the same most selective key
// and the others changing (a report's months of one employee, or a join
// with the large table inside) is answered from its group split by the
// other keys; the first key (or the keys a batch says will come) is found
// by one pass and its records are read from copies, a later key by the
// column's index. Every answer, in its
// order, must be what comparing every record gives and what the rows
// written hold, also for keys no record holds and fields left empty.
TEST_F(PayrollQuery, RepeatedFiltersOnALargeTableMatchAScan)
{
    QVector<Row> rows;
    for (int i = 0; i < 9000; ++i)
        rows.append({QString::number((i * 37 + i / 7) % 300).rightJustified(3, '0'), 2020 + i / 300 % 3,
                     1 + i / 900 % 12, i % 17 == 0 ? QVariant() : QVariant(i % 5 == 0 ? "D" : "F"), i});
    const QString keyed = "SELECT VALOR FROM Grande WHERE CODFUN = ? AND ANO = ? AND MES = ? AND TIPO = ?";
    const QString scanned
        = "SELECT VALOR FROM Grande WHERE coalesce(CODFUN = ? AND ANO = ? AND MES = ? AND TIPO = ?, 0)";
    const QString joined = "SELECT b.VALOR FROM Meses a CROSS JOIN Grande b ON (b.MES = a.M) "
                           "WHERE b.CODFUN = ? AND b.ANO = ? AND b.TIPO = ?";
    const QString joinedScan = "SELECT b.VALOR FROM Meses a CROSS JOIN Grande b ON coalesce(b.MES = a.M, 0) "
                               "WHERE coalesce(b.CODFUN = ? AND b.ANO = ? AND b.TIPO = ?, 0)";
    // Without a hint, and after a batch's hint of the codes to come (999
    // is not among them: it finds the column's index).
    for (const QStringList &expected : {QStringList(), QStringList{"231", "007", "500"}}) {
        const QString folder = dir.path() + (expected.isEmpty() ? "/sem-aviso" : "/com-aviso");
        QDir().mkpath(folder);
        fixture::writeTable(
            folder + "/GRANDE.DB",
            {{"CODFUN", pxfAlpha, 3}, {"ANO", pxfShort}, {"MES", pxfShort}, {"TIPO", pxfAlpha, 1}, {"VALOR", pxfLong}},
            rows);
        fixture::writeTable(folder + "/MESES.DB", {{"M", pxfShort}}, {{3}, {1}, {12}, {3}, {QVariant()}, {13}});
        if (!expected.isEmpty())
            Database::at(folder)->expectFilters("Grande", "CODFUN", expected);
        const auto valores = [&](const QString &sql, const QVariantList &params) {
            auto q = openQuery(folder, {sql}, params);
            QStringList found;
            for (q->first(); !q->eof(); q->next())
                found << q->text("VALOR");
            return found;
        };
        int answered = 0;
        for (const QString codfun : {"231", "231", "007", "999", "231"}) {
            for (int ano : {2021, 2020, 2022, 2019}) {
                for (int mes : {1, 6, 12, 13}) {
                    for (const QString tipo : {"F", "D", ""}) {
                        const QVariantList params{codfun, ano, mes, tipo};
                        const std::string where = (folder + " " + codfun + " " + tipo).toStdString() + " "
                            + std::to_string(ano) + "/" + std::to_string(mes);
                        const QStringList found = valores(keyed, params);
                        EXPECT_EQ(found, valores(scanned, params)) << where;
                        // And what the rows written hold, in their order.
                        QStringList written;
                        for (const Row &row : rows) {
                            if (row[0].toString() == codfun && row[1].toInt() == ano && row[2].toInt() == mes
                                && !row[3].isNull() && row[3].toString() == tipo)
                                written << row[4].toString();
                        }
                        EXPECT_EQ(found, written) << where;
                        answered += int(found.size());
                    }
                }
                EXPECT_EQ(valores(joined, {codfun, ano, "F"}), valores(joinedScan, {codfun, ano, "F"}))
                    << codfun.toStdString() << " " << ano;
            }
        }
        EXPECT_GT(answered, 0);
    }
    // A hint about a table that cannot be read is left for the statements.
    EXPECT_NO_THROW(Database::at(dir.path())->expectFilters("Inexistente", "CODFUN", {"231"}));
}

// A keyed table keeps its records in key order, so the entries of one year
// (the leading key) are read from their range of the block chain. Every
// year, the first, the last and years no record holds among them, must give
// what pxlib's reading of every record gives, in file order; so must a
// table whose order cannot be trusted for this (kept in the order written,
// or with blocks out of key order), which is read whole.
TEST_F(PayrollQuery, AYearIsReadFromItsRangeOfTheChain)
{
    QVector<Row> rows;
    for (int i = 0; i < 12000; ++i) {
        const int n = (i * 7919) % 12000;  // written shuffled: the keyed table sorts them
        rows.append({QString::number(2019 + n % 6), QString::number(1 + n / 6 % 12).rightJustified(2, '0'), "F",
                     QString::number(n % 40).rightJustified(3, '0'), QString::number(100000 + n), QVariant(),
                     double(n)});
    }
    enum class Order { Key, Written, TwoBlocksSwapped };
    const auto check = [&](const QString &folder, Order order) {
        QDir().mkpath(folder);
        const QString path = folder + "/OCORRENC.DB";
        fixture::writePayrollRows(path, "OCORRENC", rows,
                                  order == Order::Written ? fixture::Keyed::No : fixture::Keyed::Yes);
        if (order == Order::TwoBlocksSwapped) {
            // The records of the first block and of one near the end trade
            // places, the chain staying: the keys are out of order.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            const auto u16 = [&](int at) { return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8; };
            const int headerSize = u16(0x02);
            const int blockSize = int(quint8(bytes[0x05])) * 1024;
            const int blocks = int((bytes.size() - headerSize) / blockSize);
            const int a = headerSize + 6, b = headerSize + (blocks - 2) * blockSize + 6;
            ASSERT_EQ(u16(a - 2), u16(b - 2)) << "both blocks full";
            const QByteArray first = bytes.mid(a, blockSize - 6);
            bytes.replace(a, blockSize - 6, bytes.mid(b, blockSize - 6));
            bytes.replace(b, blockSize - 6, first);
            ASSERT_TRUE(file.seek(0) && file.write(bytes) == bytes.size());
        }
        const bool inRanges = order == Order::Key;
        const ParadoxReader reader = ParadoxReader::map(path);
        const std::size_t blocks = reader.chain().size();
        ASSERT_GT(blocks, 50u);
        const ParadoxReader::Links whole{0, blocks};
        const ParadoxReader::Links year = reader.linksHoldingLeading("2021");
        if (inRanges)
            EXPECT_LT(year.second - year.first, blocks / 4);
        else
            EXPECT_EQ(year, whole);
        EXPECT_EQ(reader.linksHoldingLeading("20A1"), whole) << "no digits: no range";

        const QVector<QStringList> all = fixture::readWithPxlib(path);
        const auto db = Database::at(folder);
        for (const QString ano : {"2018", "2019", "2021", "2022", "2024", "2030"}) {
            for (const QString mes : {"", "01", "12", "1"}) {  // "1" is not "10" to "12"
                QVector<std::pair<QString, QString>> equal{{"OCORRANO", ano}};
                if (!mes.isEmpty())
                    equal.append({"OCORRMES", mes});
                QVector<double> found;
                db->scanRecords("Ocorrenc", equal, {"VALOR"},
                                [&](const ScannedRecord &r) { found.append(r.number(0)); });
                QVector<double> expected;
                for (const QStringList &record : all) {
                    if (record[0] == ano && (mes.isEmpty() || record[1] == mes))
                        expected.append(record[6].toDouble());
                }
                EXPECT_EQ(found, expected) << (folder + " " + ano + "/" + mes).toStdString();
            }
        }
    };
    check(dir.path() + "/chave", Order::Key);
    check(dir.path() + "/sem-chave", Order::Written);
    check(dir.path() + "/fora-de-ordem", Order::TwoBlocksSwapped);
}

}  // namespace
