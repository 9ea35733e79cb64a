// Large company bases for benchmarks: the same tables as the demo base,
// with synthetic employees and years of monthly pay entries.

#include "DemoBase.h"

#include "FixtureBase.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <stdexcept>

namespace demo {

namespace {

QString code(int value, int width)
{
    return QString::number(value).rightJustified(width, '0');
}

// A CPF with valid check digits from a nine-digit base.
QString cpfFrom(qint64 base)
{
    QString digits = code(int(base % 1000000000), 9);
    for (int round = 0; round < 2; ++round) {
        int sum = 0;
        for (int i = 0; i < digits.size(); ++i)
            sum += digits[i].digitValue() * (digits.size() + 1 - i);
        const int rest = sum * 10 % 11;
        digits += QString::number(rest == 10 ? 0 : rest);
    }
    return digits;
}

constexpr int kMonthlyItems = 29;                        // pay items 001..029 on every monthly payroll
constexpr int kEntriesPerYear = 12 * kMonthlyItems + 4;  // and two 13th-salary and two holiday entries
constexpr int kMostEmployees = 899999;                   // employee codes run from 100001 to 999999
constexpr int kMostYears = 50;

QString number(qint64 value)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value);
}

qint64 mostRows(const QString &table)
{
    return payroll::largestRowCount(schemaOf(table).definition);
}

// Refuses, before anything is written, a base whose tables the Paradox
// format cannot hold, and says the largest that fits.
void checkTheFormatHoldsIt(int employees, int years)
{
    struct Table {
        const char *name;
        qint64 rows;
    };
    const Table tables[] = {{"CADFUN", employees},
                            {"CADFUN_2", (employees + 3) / 4},  // one notice per four employees
                            {"OCORRENC", qint64(employees) * years * kEntriesPerYear}};
    for (const Table &table : tables) {
        const qint64 most = mostRows(table.name);
        if (table.rows <= most)
            continue;
        const int largest = largestEmployeeCount(years);
        const QString advice = largest > 0
            ? QString("com %1 anos, cabem no máximo %2 funcionários").arg(years).arg(number(largest))
            : QString("nem um funcionário cabe com %1 anos; com um, cabem no máximo %2 anos")
                  .arg(years)
                  .arg(mostRows("OCORRENC") / kEntriesPerYear);
        throw std::invalid_argument(QString("a base pedida não cabe no formato Paradox: a tabela %1 teria %2 "
                                            "registros, e cabem no máximo %3; %4")
                                        .arg(table.name, number(table.rows), number(most), advice)
                                        .toStdString());
    }
}

// What a run created, taken back when it fails: the table files it wrote
// and the folders it made, never anything else.
class Undo {
public:
    explicit Undo(const QString &folder)
    {
        for (QFileInfo at(QFileInfo(folder).absoluteFilePath()); !at.exists(); at = QFileInfo(at.absolutePath()))
            m_folders.append(at.absoluteFilePath());  // the deepest first
    }
    void addTable(const QString &dbPath) { m_files << dbPath << payroll::primaryIndexPath(dbPath); }
    void takeBack() const
    {
        for (const QString &file : m_files)
            QFile::remove(file);
        for (const QString &made : m_folders)
            QDir().rmdir(made);  // only while empty
    }

private:
    QStringList m_files;
    QStringList m_folders;
};

QVector<NamedRow> payItems()
{
    QVector<NamedRow> rows;
    for (int i = 1; i <= kMonthlyItems; ++i)
        rows.append({{"HCODIGO", code(i, 3)},
                     {"HNOME", QString("Verba %1").arg(i)},
                     {"HOMOLOGNET",
                      i <= 20       ? code(i, 3)
                          : i <= 25 ? QString("100")
                                    : QString("301")},
                     {"COD_TRCT01", QString::number(49 + i)},
                     {"HFLAGIRRF", i == 12 ? 0 : 1},
                     {"HPRODESC", i >= 26 ? 0 : 1}});
    rows.append(
        {{"HCODIGO", "030"}, {"HNOME", "13º Salário"}, {"COD_TRCT01", "64"}, {"HFLAGIRRF", 2}, {"HPRODESC", 1}});
    rows.append(
        {{"HCODIGO", "041"}, {"HNOME", "INSS 13º"}, {"COD_TRCT01", "112.2"}, {"HFLAGIRRF", 2}, {"HPRODESC", 0}});
    rows.append({{"HCODIGO", "020"}, {"HNOME", "Férias"}, {"COD_TRCT01", "66"}, {"HFLAGIRRF", 3}, {"HPRODESC", 1}});
    rows.append({{"HCODIGO", "021"}, {"HNOME", "1/3 Férias"}, {"COD_TRCT01", "68"}, {"HFLAGIRRF", 3}, {"HPRODESC", 1}});
    std::sort(rows.begin(), rows.end(), [](const NamedRow &a, const NamedRow &b) {
        return a.value("HCODIGO").toString() < b.value("HCODIGO").toString();
    });
    rows.erase(
        std::unique(rows.begin(), rows.end(),
                    [](const NamedRow &a, const NamedRow &b) { return a.value("HCODIGO") == b.value("HCODIGO"); }),
        rows.end());
    return rows;
}

void writeTables(const QString &folder, int employees, int years, Undo &undo)
{
    const auto write = [&](const QString &table, const QVector<NamedRow> &rows) {
        undo.addTable(QDir(folder).filePath(schemaOf(table).fileName));
        writeTable(folder, table, rows);
    };
    const int lastYear = 2024;
    const int firstYear = lastYear - years + 1;
    write("FILIAL",
          {{{"CODIGO", "001"},
            {"CGC", "12345678000195"},
            {"NOME", "EMPRESA DE TESTE LTDA"},
            {"FIL_CIDADE", "SÃO PAULO"},
            {"FIL_ESTADO", "SP"}}});
    write("SINDICAT", {{{"COD_SIND", "007"}, {"NOME_SIND", "SINDICATO DE TESTE"}, {"CNPJ", "98765432000198"}}});
    write("TOMADOR", {{{"COD_TOMAD", "001"}, {"NOME", "TOMADOR DE TESTE"}, {"CGC", "44455566000183"}}});
    write("RESPONSA", {{{"Nome", "Responsável de Teste"}, {"CPF", "11144477735"}}});
    write("HISTFP", payItems());
    write("FIXAOCOR",
          {{{"FCODIGO", "012"}, {"FDESCRICAO", "INSS"}, {"FHISTORICO", "026"}},
           {{"FCODIGO", "016"}, {"FDESCRICAO", "IRRF"}, {"FHISTORICO", "027"}},
           {{"FCODIGO", "019"}, {"FDESCRICAO", "13º SALÁRIO"}, {"FHISTORICO", "030"}},
           {{"FCODIGO", "026"}, {"FDESCRICAO", "FÉRIAS E 13º"}, {"FHISTORICO", "020"}},
           {{"FCODIGO", "026"}, {"FDESCRICAO", "FÉRIAS E 13º"}, {"FHISTORICO", "030"}}});
    QVector<NamedRow> codes;
    for (int i = 1; i <= 36; ++i)
        codes.append({{"Codigo", code(i, 3)},
                      {"Desc", QString("Rubrica oficial %1").arg(i)},
                      {"Valor", "S"},
                      {"Quantidade", "N"},
                      {"Percentual", "N"},
                      {"VlrBaseCalc", "N"},
                      {"Oficial", "S"},
                      {"Desconto", "N"}});
    codes.append({{"Codigo", "100"}, {"Desc", "Rubrica externa"}, {"Valor", "S"}, {"Oficial", "N"}, {"Desconto", "N"}});
    codes.append({{"Codigo", "301"}, {"Desc", "Desconto"}, {"Valor", "S"}, {"Oficial", "N"}, {"Desconto", "S"}});
    write("TabRubricas", codes);
    QVector<NamedRow> lines;
    for (int line = 50; line <= 118; ++line)
        lines.append({{"TRCT", QString::number(line)},
                      {"Descricao", QString("Linha %1").arg(line)},
                      {"Desconto", line >= 100 ? "S" : ""}});
    lines.append({{"TRCT", "112.2"}, {"Descricao", "Previdência Social 13º"}, {"Desconto", "S"}});
    write("TabRubricaTRCT", lines);

    QVector<NamedRow> staff;
    QVector<NamedRow> notices;
    for (int e = 0; e < employees; ++e) {
        const bool dismissed = e % 4 == 0;
        const QDate admission(firstYear, 1 + e % 12, 1 + e % 28);
        NamedRow row{{"CODFUN", code(100001 + e, 6)},
                     {"NOME", QString("Funcionário de Teste %1").arg(e + 1)},
                     {"ENDERECO", QString("RUA %1, %2").arg(e % 97).arg(e % 1000)},
                     {"CIDADE", "SÃO PAULO"},
                     {"UF", "SP"},
                     {"NR_CPF", cpfFrom(100000000LL + e * 7919LL).toDouble()},
                     {"VLR_SALAR", 1500.0 + e % 50 * 100},
                     {"DT_ADMIS", admission},
                     {"DT_NASC", QDate(1960 + e % 40, 1 + e % 12, 1 + e % 28)},
                     {"TIPO_PAG", 1},
                     {"Cod_sind", "7"},
                     {"Vinculo", "1"},
                     {"FLAG_FERVC", "N"},
                     {"FLAG_FERPR", "S"}};
        if (dismissed) {
            row.insert("DT_AFAST", QDate(lastYear, 1 + e % 12, 10));
            row.insert("CAUS_RESC", "I1");
            notices.append({{"CODFUN", code(100001 + e, 6)}, {"DataAvisoPrevio", QDate(lastYear, 1 + e % 12, 1)}});
        }
        staff.append(row);
    }
    write("CADFUN", staff);
    write("CADFUN_2", notices);

    // Entries straight as rows: maps would cost too much at millions of rows.
    const TableSchema schema = schemaOf("OCORRENC");
    QVector<payroll::Row> entries;
    entries.reserve(qsizetype(employees) * years * kEntriesPerYear);
    auto add = [&](int year, int month, const char *kind, const QString &item, int e, double refer, double value) {
        payroll::Row row(schema.definition.fields.size());
        row[0] = QString::number(year);
        row[1] = code(month, 2);
        row[2] = QString(kind);
        row[3] = item;
        row[4] = code(100001 + e, 6);
        row[5] = refer;
        row[6] = value;
        entries.append(row);
    };
    for (int e = 0; e < employees; ++e) {
        const double salary = 1500.0 + e % 50 * 100;
        for (int year = firstYear; year <= lastYear; ++year) {
            for (int month = 1; month <= 12; ++month)
                for (int item = 1; item <= kMonthlyItems; ++item)
                    add(year, month, "F", code(item, 3), e, item, salary / (item + 1));
            add(year, 12, "D", "030", e, 12, salary);
            add(year, 12, "D", "041", e, 9, salary * 0.09);
            add(year, 1 + e % 12, "I", "020", e, 30, salary);
            // The acquisition period ends the month before, the holidays start then.
            const QDate start(year, 1 + e % 12, 1);
            entries.last()[9] = start.addYears(-1);
            entries.last()[10] = start.addDays(-1);
            entries.last()[11] = start;
            entries.last()[12] = start.addDays(29);
            add(year, 1 + e % 12, "I", "021", e, 0, salary / 3);
        }
    }
    const QString entriesPath = QDir(folder).filePath(schema.fileName);
    undo.addTable(entriesPath);
    payroll::createTable(entriesPath, schema.definition, entries);
}

}  // namespace

int largestEmployeeCount(int years)
{
    if (years < 1)
        return 0;
    return int(std::min({qint64(kMostEmployees), mostRows("CADFUN"), mostRows("CADFUN_2") * 4,
                         mostRows("OCORRENC") / (qint64(years) * kEntriesPerYear)}));
}

void writeLargeBase(const QString &folder, int employees, int years)
{
    if (employees < 1 || years < 1 || employees > kMostEmployees || years > kMostYears)
        throw std::invalid_argument(QString("quantidade de funcionários (%1) ou de anos (%2) fora dos limites: de 1 a "
                                            "%3 funcionários e de 1 a %4 anos")
                                        .arg(employees)
                                        .arg(years)
                                        .arg(kMostEmployees)
                                        .arg(kMostYears)
                                        .toStdString());
    checkTheFormatHoldsIt(employees, years);
    QDir dir(folder);
    if (dir.exists() && !dir.isEmpty())
        throw std::invalid_argument(QString("a pasta %1 não está vazia").arg(folder).toStdString());
    Undo undo(folder);
    if (!QDir().mkpath(folder))
        throw std::invalid_argument(QString("não foi possível criar a pasta %1").arg(folder).toStdString());
    try {
        writeTables(folder, employees, years, undo);
    } catch (...) {
        undo.takeBack();
        throw;
    }
}

}  // namespace demo
