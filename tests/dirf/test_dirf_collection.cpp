// The employee list and the collection of the monthly values, on a small base.
#include "DirfFixture.h"

#include "dirf/Collection.h"
#include "dirf/EmployeeSelection.h"

#include "payroll/Dataset.h"
#include "shell/EmployeeList.h"
#include "support/PayrollTables.h"
#include "support/QStringPrinter.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using core::Money;
using namespace dirf;

Money reais(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

class DirfCollection : public dirffixture::BaseTest {
protected:
    void SetUp() override
    {
        dirffixture::BaseTest::SetUp();
        QFunc.setFolder(folder);
        shell::AbrirQueryFuncionario(QFunc, QString(), QString(), "NR_CPF");
        fillEmployeeList(QFunc, 2023, *list);
    }

    CollectionResult run(const RuleOptions &options = {}, const QString &month = QString())
    {
        CollectionProgress quiet;
        const core::Outcome<CollectionResult> collected = collect({folder, 1, 2023, month, options}, *list, *table,
                                                                  quiet);
        EXPECT_FALSE(collected.refused()) << collected.refusal().toStdString();
        return collected.refused() ? CollectionResult() : collected.value();
    }

    // The value of a field for a CPF and month 1..13.
    Money value(const QString &cpf, int month, ValueField field)
    {
        const QVector<int> rows = rowsOf(*table, cpf);
        if (rows.size() != 13)
            return Money::fromInteger(-999999);
        return table->valueAt(rows[month - 1], valueFieldName(field)).value<Money>();
    }

    payroll::Query QFunc;
    std::unique_ptr<core::MemTable> list = newEmployeeList();
    std::unique_ptr<core::MemTable> table = newValuesTable();
};

TEST_F(DirfCollection, ListsOneRowPerCpfOfTheYear)
{
    ASSERT_EQ(list->rowCount(), 3);
    const auto at = [&](int row, const char *field) { return list->valueAt(row, field).toString(); };
    // Ascending CPF; the ten-digit CPF gets its leading zero.
    EXPECT_EQ(at(0, "Cpf"), "01234567890");
    EXPECT_EQ(at(0, "Codigo"), "000060");
    EXPECT_EQ(at(1, "Cpf"), "11144477735");
    EXPECT_EQ(at(2, "Cpf"), "22255588846");
    // Two registrations: code and name of the first, second code and the
    // later admission; the first's termination stays (the second has none).
    EXPECT_EQ(at(2, "Codigo"), "000020");
    EXPECT_EQ(at(2, "Nome"), "Bruno Barros");
    EXPECT_EQ(at(2, "CodigoExtra1"), "000021");
    EXPECT_EQ(list->valueAt(2, "Admissao").toDate(), QDate(2023, 8, 1));
    EXPECT_EQ(list->valueAt(2, "Afastamento").toDate(), QDate(2023, 3, 31));
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(list->valueAt(row, "Enviar").toBool());
        EXPECT_EQ(at(row, "AlimentandoDirf"), "N");
        EXPECT_EQ(at(row, "PrevComplementarDirf"), "N");
    }
    // Dismissed in the year before, admitted after it, and without CPF: left out.
    // Dismissed in the base year: listed the year before too, not after.
    fillEmployeeList(QFunc, 2022, *list);
    EXPECT_EQ(list->rowCount(), 4);  // 000030 is back; 000021 came later
    EXPECT_EQ(list->valueAt(3, "CodigoExtra1").toString(), "");
    fillEmployeeList(QFunc, 2024, *list);
    EXPECT_EQ(list->rowCount(), 4);  // 000040 is in; the merged CPF stays through 000021
}

// A table the collection reads that is missing or damaged refuses it with
// the payroll's message naming the table; nothing is thrown at the caller.
TEST_F(DirfCollection, AnUnreadableTableRefusesNamingIt)
{
    struct Case {
        const char *name;
        const char *table;
        bool damaged;  // its header overwritten; otherwise the file is removed
    };
    const Case cases[] = {
        {"entries missing", "OCORRENC", false}, {"entries damaged", "OCORRENC", true},
        {"groups missing", "FIXAOCOR", false},  {"pay items damaged", "HISTFP", true},
        {"register damaged", "CADFUN", true},
    };
    for (const Case &c : cases) {
        const QString path = fixture::tablePath(folder, c.table);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        const QByteArray intact = file.readAll();
        file.close();
        if (c.damaged) {
            ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << c.name;
            file.write(QByteArray(64, '\xff'));
            file.close();
        } else {
            ASSERT_TRUE(QFile::remove(path)) << c.name;
        }

        CollectionProgress quiet;
        const core::Outcome<CollectionResult> collected = collect({folder, 1, 2023, QString(), {}}, *list, *table,
                                                                  quiet);
        ASSERT_TRUE(collected.refused()) << c.name;
        EXPECT_TRUE(collected.refusal().contains(QString::fromLatin1(c.table), Qt::CaseInsensitive))
            << c.name << ": " << collected.refusal().toStdString();

        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
        file.write(intact);
        file.close();
    }
    EXPECT_FALSE(run().leftOut.isEmpty()) << "collected again once the tables are back";
}

TEST_F(DirfCollection, SelectAllAndNone)
{
    setAllSelected(*list, false);
    EXPECT_FALSE(list->valueAt(1, "Enviar").toBool());
    const CollectionResult none = run();
    EXPECT_EQ(none.employees, 0);
    EXPECT_EQ(table->rowCount(), 0);
    setAllSelected(*list, true);
    EXPECT_TRUE(list->valueAt(2, "Enviar").toBool());
}

TEST_F(DirfCollection, CompetenceBasis)
{
    const CollectionResult result = run();
    EXPECT_EQ(result.employees, 3);
    ASSERT_EQ(table->rowCount(), 39);
    // Thirteen rows per employee in month order, zero without entries.
    for (int m = 1; m <= 13; ++m) {
        EXPECT_EQ(table->valueAt(m - 1, "Mes").toString(), QString::number(m));
        EXPECT_EQ(table->valueAt(m - 1, "Cpf").toString(), "01234567890");
        EXPECT_EQ(table->valueAt(m - 1, "CodFun").toString(), "000060");
        EXPECT_EQ(table->valueAt(m - 1, "Filial").toInt(), 1);
        EXPECT_TRUE(value("01234567890", m, RendTributavel).isZero());
    }
    EXPECT_EQ(table->valueAt(12, "DescMes").toString(), "Décimo Terceiro");

    const QString alice = "11144477735";
    EXPECT_EQ(value(alice, 1, RendTributavel), reais("3115"));
    EXPECT_EQ(value(alice, 1, PrevOficial), reais("385"));
    EXPECT_EQ(value(alice, 5, RendTributavel), reais("3109,50"));
    EXPECT_EQ(value(alice, 5, ImpostoRetido), reais("120,25"));
    EXPECT_EQ(value(alice, 12, RendTributavel), reais("-400"));
    EXPECT_EQ(value(alice, 13, RendTributavel), reais("3220"));
    EXPECT_EQ(value(alice, 13, PrevOficial), reais("280"));

    // Both codes of the merged person, each judged by its own dates.
    const QString bruno = "22255588846";
    EXPECT_EQ(value(bruno, 2, PrevOficial), reais("200"));
    EXPECT_EQ(value(bruno, 3, Isentos_IndenizaOuRescisa), reais("1800"));
    EXPECT_EQ(value(bruno, 13, PrevOficial), reais("75"));
    EXPECT_EQ(value(bruno, 8, PrevOficial), reais("250"));
    EXPECT_EQ(value(bruno, 9, PrevOficial), reais("300"));
    EXPECT_EQ(value(bruno, 9, PensaoAlimenticia), reais("610"));
    EXPECT_EQ(value(bruno, 9, RendTributavel), reais("-910"));
    // The health-plan box is off.
    EXPECT_TRUE(value(bruno, 9, PSE_ValorPagoAnoTitular).isZero());
    EXPECT_TRUE(result.somaTotalPSE.isZero());

    // The entry of month "00" is listed, not lost.
    ASSERT_EQ(result.leftOut.size(), 1);
    EXPECT_EQ(result.leftOut[0].codfun, "000010");
    EXPECT_EQ(result.leftOut[0].mes, "00");
    EXPECT_EQ(result.leftOut[0].hcodigo, "060");
    EXPECT_EQ(result.leftOut[0].valor, reais("12,34"));
    const QString message = leftOutMessage(result.leftOut);
    EXPECT_TRUE(message.contains("000010 Alice Andrade, ano 2023, mês \"00\", rubrica 060, valor 12,34"))
        << message.toStdString();
    EXPECT_EQ(leftOutMessage({}), "");
}

TEST_F(DirfCollection, HealthPlanBoxCollectsGroup700)
{
    const CollectionResult result = run({false, true});
    EXPECT_EQ(value("22255588846", 9, PSE_ValorPagoAnoTitular), reais("185,40"));
    EXPECT_EQ(result.somaTotalPSE, reais("185,40"));
}

TEST_F(DirfCollection, TestMonthFilter)
{
    run({}, "05");
    EXPECT_EQ(value("11144477735", 5, RendTributavel), reais("3109,50"));
    EXPECT_TRUE(value("11144477735", 1, RendTributavel).isZero());
    EXPECT_TRUE(value("11144477735", 13, RendTributavel).isZero());
    // OCORRMES holds two digits: "5" matches nothing.
    run({}, "5");
    EXPECT_TRUE(value("11144477735", 5, RendTributavel).isZero());
    EXPECT_EQ(table->rowCount(), 39);
}

TEST_F(DirfCollection, CashBasis)
{
    run({true, false});
    const QString alice = "11144477735";
    // Each month's contribution from the payroll of the month before;
    // January from the December before, the 13th from H014 (kind D, employed).
    EXPECT_EQ(value(alice, 1, PrevOficial), reais("370"));
    EXPECT_EQ(value(alice, 2, PrevOficial), reais("385"));
    EXPECT_TRUE(value(alice, 5, PrevOficial).isZero());
    EXPECT_EQ(value(alice, 6, PrevOficial), reais("390,50"));
    EXPECT_TRUE(value(alice, 12, PrevOficial).isZero());
    EXPECT_EQ(value(alice, 13, PrevOficial), reais("280"));
    EXPECT_EQ(value(alice, 13, RendTributavel), reais("3500"));
    EXPECT_TRUE(value(alice, 1, RendTributavel).isZero());
    EXPECT_EQ(value(alice, 5, ImpostoRetido), reais("120,25"));
    // Both registrations of a merged person: 000021's August and
    // September give September and October.
    const QString bruno = "22255588846";
    EXPECT_EQ(value(bruno, 3, PrevOficial), reais("200"));
    EXPECT_EQ(value(bruno, 13, PrevOficial), reais("75"));
    EXPECT_EQ(value(bruno, 9, PrevOficial), reais("250"));
    EXPECT_EQ(value(bruno, 10, PrevOficial), reais("300"));
}

// A person's values are the sums of their codes' entries, all read in one
// pass: a code declared by two people counts for each of them, with its
// entries left out listed under each name, and the cash basis takes the
// whole year's contributions even when the collection takes one month.
TEST_F(DirfCollection, ACodeCountsForEveryPersonDeclaringIt)
{
    const QString alice = "11144477735";
    const QString bruno = "22255588846";
    list->setValueAt(2, list->fieldIndex("CodigoExtra1"), QString("000010"));  // Alice's code
    const CollectionResult result = run();
    EXPECT_EQ(value(alice, 5, ImpostoRetido), reais("120,25"));
    EXPECT_EQ(value(bruno, 5, ImpostoRetido), reais("120,25"));
    EXPECT_EQ(value(bruno, 1, RendTributavel), reais("3115"));
    EXPECT_EQ(value(bruno, 3, Isentos_IndenizaOuRescisa), reais("1800")) << "000020's own stay";
    ASSERT_EQ(result.leftOut.size(), 2);
    EXPECT_EQ(result.leftOut[0].nome, "Alice Andrade");
    EXPECT_EQ(result.leftOut[1].nome, "Bruno Barros");
    EXPECT_EQ(result.leftOut[1].codfun, "000010");

    run({true, false}, "05");
    EXPECT_EQ(value(alice, 5, ImpostoRetido), reais("120,25"));
    EXPECT_TRUE(value(alice, 1, RendTributavel).isZero()) << "one month collected";
    EXPECT_EQ(value(alice, 1, PrevOficial), reais("370"));
    EXPECT_EQ(value(alice, 2, PrevOficial), reais("385"));
    EXPECT_EQ(value(alice, 6, PrevOficial), reais("390,50"));
    EXPECT_EQ(value(bruno, 6, PrevOficial), reais("390,50"));
}

// A person dismissed in March and re-admitted in August: the second
// registration's 13th salary is that of someone employed (kind D), so its
// INSS and withheld tax count; counting him dismissed all year dropped them.
TEST_F(DirfCollection, EachRegistrationJudgedByItsOwnTermination)
{
    const auto entry = [](const char *mes, const char *tipo, const char *item, const char *valor) {
        return QVariantMap{{"OCORRANO", "2023"}, {"OCORRMES", mes},    {"TIPOFOLHA", tipo},
                           {"HCODIGO", item},    {"CODFUN", "000021"}, {"VALOR", valor}};
    };
    dirffixture::writeEntries(
        folder,
        {entry("12", "D", "041", "279.00"), entry("12", "D", "043", "93.00"), entry("11", "F", "043", "15.00")});
    const QString bruno = "22255588846";
    for (const bool cash : {false, true}) {
        const CollectionResult result = run({cash, false});
        EXPECT_EQ(value(bruno, 13, PrevOficial), reais("354")) << cash;  // 75 at the termination + 279
        EXPECT_EQ(value(bruno, 13, ImpostoRetido), reais("93")) << cash;
        // A 13th-salary tax on the monthly payroll of someone employed has
        // no rule: it is listed, not dropped unseen.
        ASSERT_EQ(result.leftOut.size(), 2) << cash;  // and the month "00" entry
        const LeftOutEntry &tax = result.leftOut.last();
        EXPECT_EQ(tax.reason, LeftOutEntry::TaxNotDeclared);
        EXPECT_EQ(tax.codfun, "000021");
        EXPECT_EQ(tax.valor, reais("15"));
        const QString message = leftOutMessage(result.leftOut);
        EXPECT_TRUE(message.contains("imposto retido")) << message.toStdString();
        EXPECT_TRUE(message.contains("Funcionário 000021 Bruno Barros, ano 2023, mês \"11\", rubrica 043"))
            << message.toStdString();
    }
    EXPECT_TRUE(dismissedIn(QDate(2023, 3, 31), 2023));
    EXPECT_TRUE(dismissedIn(QDate(2022, 3, 31), 2023));
    EXPECT_FALSE(dismissedIn(QDate(2024, 1, 15), 2023));  // still employed all of the base year
    EXPECT_FALSE(dismissedIn(QDate(), 2023));
}

TEST_F(DirfCollection, GroupIsTheSmallestCodeOfTheItem)
{
    const PayItemLookup items = PayItemLookup::read(folder);
    EXPECT_EQ(items.groupOf("020"), "021");  // also in 026, written first
    EXPECT_EQ(items.groupOf("999"), "");
    EXPECT_EQ(items.h014(), "041");
}

}  // namespace
