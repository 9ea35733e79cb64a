// The dataset as the windows use it: cursor, locate, filters, field access
// and the display text of values.

#include "support/PxTables.h"

#include "payroll/Database.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "support/QStringPrinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace payroll;

namespace {

class PayrollDataset : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fixture::writeTable(dir.path() + "/CADFUN.DB",
                            {{"CODFUN", pxfAlpha, 6},
                             {"NOME", pxfAlpha, 35},
                             {"Cod_Sind", pxfAlpha, 3},
                             {"NR_CPF", pxfNumber},
                             {"DEPENDEN", pxfShort},
                             {"DT_AFAST", pxfDate}},
                            {{"000010", "ANA", "007", 1234567890.0, 2, QDate(2023, 9, 10)},
                             {"000020", "ANTONIO", "7", 98765432100.0, 0, QVariant()},
                             {"000030", "BEATRIZ", "007", 44.5, QVariant(), QDate(2023, 1, 2)},
                             {"000040", "CARLOS", QVariant(), 44.0, 2, QVariant()}});
    }
    std::unique_ptr<Table> cadfun() { return openTable(dir.path(), "CADFUN"); }
    QTemporaryDir dir;
};

TEST_F(PayrollDataset, CursorRules)
{
    auto t = cadfun();
    EXPECT_EQ(t->recNo(), 0);
    EXPECT_TRUE(t->bof());
    EXPECT_FALSE(t->eof());
    QStringList seen;
    while (!t->eof()) {
        seen << t->text("CODFUN");
        t->next();
    }
    EXPECT_EQ(seen, QStringList({"000010", "000020", "000030", "000040"}));
    EXPECT_EQ(t->text("CODFUN"), "000040") << "next() além do último fica no último";

    t->last();
    EXPECT_TRUE(t->eof());
    seen.clear();
    while (!t->bof()) {
        seen << t->text("CODFUN");
        t->prior();
    }
    EXPECT_EQ(seen, QStringList({"000040", "000030", "000020", "000010"}));
    EXPECT_EQ(t->recNo(), 0);

    t->setRecNo(2);
    EXPECT_FALSE(t->eof());
    EXPECT_FALSE(t->bof());
    EXPECT_EQ(t->text("NOME"), "BEATRIZ");
    EXPECT_THROW(t->setRecNo(4), DatabaseError);

    t->setFilter(Filter::equals("CODFUN", "999999"));
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), -1);
    t->next();
    t->prior();
    EXPECT_TRUE(t->eof() && t->bof());
    EXPECT_TRUE(t->value("NOME").isNull()) << "sem linha atual: campo vazio";
}

TEST_F(PayrollDataset, FieldsAndStateErrors)
{
    auto t = cadfun();
    try {
        t->value("NAO_EXISTE");
        FAIL();
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains("NAO_EXISTE"));
        EXPECT_TRUE(error.message().contains("CADFUN"));
    }
    EXPECT_THROW(t->setFolder("/outra"), DatabaseError);
    EXPECT_THROW(t->setTableName("OUTRA"), DatabaseError);
    t->setFolder(dir.path());  // the same folder is no change
    t->close();
    EXPECT_THROW(t->value("NOME"), DatabaseError);
    t->setFolder("/outra");
    EXPECT_THROW(t->open(), DatabaseError);

    Query q;
    q.setFolder(dir.path());
    q.setSql({"SELECT NOME FROM Cadfun"});
    q.open();
    EXPECT_THROW(q.setSql({"SELECT 1"}), DatabaseError);
    EXPECT_THROW(q.setParams({1}), DatabaseError);
}

TEST_F(PayrollDataset, LocateExactOrPrefixCaseSensitive)
{
    auto t = cadfun();
    t->last();
    EXPECT_TRUE(t->locate("NOME", "ANTONIO"));
    EXPECT_EQ(t->recNo(), 1);
    EXPECT_FALSE(t->eof());
    EXPECT_TRUE(t->locate("NOME", "AN", true));
    EXPECT_EQ(t->recNo(), 0) << "o primeiro que começa com o texto";
    t->setRecNo(3);
    EXPECT_FALSE(t->locate("NOME", "an", true)) << "maiúsculas contam";
    EXPECT_FALSE(t->locate("NOME", "ANT"));
    EXPECT_EQ(t->recNo(), 3) << "sem achado o cursor fica";
    EXPECT_TRUE(t->locate("NR_CPF", "44,5")) << "pelo texto exibido";
    EXPECT_EQ(t->text("CODFUN"), "000030");
    EXPECT_TRUE(t->locate("DT_AFAST", "10/09/2023"));
    EXPECT_EQ(t->text("CODFUN"), "000010");
}

TEST_F(PayrollDataset, Filters)
{
    struct Case {
        const char *name;
        Filter filter;
        QStringList codes;
    };
    const QVector<Case> cases = {
        {"texto compara como texto", Filter::equals("Cod_Sind", "007"), {"000010", "000030"}},
        {"7 não é 007", Filter::equals("COD_SIND", "7"), {"000020"}},
        {"texto vazio acha o nulo", Filter::equals("Cod_Sind", ""), {"000040"}},
        {"número compara como número", Filter::equals("NR_CPF", "44"), {"000040"}},
        {"número com vírgula", Filter::equals("NR_CPF", "44,5"), {"000030"}},
        {"inteiro", Filter::equals("DEPENDEN", "2"), {"000010", "000040"}},
        {"data dd/mm/aaaa", Filter::equals("DT_AFAST", "02/01/2023"), {"000030"}},
        {"e", {Filter::Join::And, {{"Cod_Sind", "007"}, {"DEPENDEN", "2"}}}, {"000010"}},
        {"ou", {Filter::Join::Or, {{"CODFUN", "000020"}, {"NOME", "CARLOS"}}}, {"000020", "000040"}},
        {"valor com aspas é só um valor", Filter::equals("NOME", "ANA' OR '1'='1"), {}},
    };
    auto t = cadfun();
    for (const Case &c : cases) {
        t->setFilter(c.filter);
        QStringList codes;
        for (t->first(); !t->eof(); t->next())
            codes << t->text("CODFUN");
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(t->rowCount(), c.codes.size()) << c.name;
        if (!c.codes.isEmpty()) {
            t->last();
            t->setFilter(c.filter);
            EXPECT_EQ(t->text("CODFUN"), c.codes.first()) << "o filtro leva ao primeiro: " << c.name;
        }
    }
    t->clearFilter();
    EXPECT_EQ(t->rowCount(), 4);
    EXPECT_THROW(t->setFilter(Filter::equals("NAO_EXISTE", "1")), DatabaseError);
    EXPECT_EQ(t->rowCount(), 4) << "um filtro recusado não fica";
    EXPECT_THROW(t->setFilter(Filter::equals("NR_CPF", "abc")), DatabaseError);

    // A filter set while closed applies on open.
    Table closed("CADFUN");
    closed.setFolder(dir.path());
    closed.setFilter(Filter::equals("Cod_Sind", "007"));
    closed.open();
    EXPECT_EQ(closed.rowCount(), 2);
}

TEST_F(PayrollDataset, DisplayText)
{
    struct Case {
        const char *name;
        QVariant value;
        QString text;
    };
    const QVector<Case> cases = {
        {"float inteiro grande", 12345678901.0, "12345678901"},
        {"float inteiro", 44.0, "44"},
        {"float com decimais", 44.5, "44,5"},
        {"float negativo", -0.25, "-0,25"},
        {"cpf de dez dígitos", 1234567890.0, "1234567890"},
        {"float de 15 dígitos", 1234.56789, "1234,56789"},
        {"smallint", 7, "7"},
        {"data", QDate(2023, 9, 10), "10/09/2023"},
        {"texto como está", QString(" 007 "), " 007 "},
        {"lógico", true, "True"},
        {"nulo", QVariant(), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(displayText(c.value), c.text) << c.name;

    auto t = cadfun();
    EXPECT_EQ(t->text("NR_CPF"), "1234567890");
    EXPECT_EQ(t->text("DEPENDEN"), "2");
    EXPECT_EQ(t->text("DT_AFAST"), "10/09/2023");
    t->next();
    EXPECT_EQ(t->text("DT_AFAST"), "") << "data vazia é a data zero";
    EXPECT_FALSE(t->date("DT_AFAST").isValid());
    EXPECT_EQ(t->money("NR_CPF").units(), 987654321000000);
}

TEST_F(PayrollDataset, MoneyRoundsToTheNearestTenThousandth)
{
    fixture::writeTable(dir.path() + "/VALORES.DB", {{"VALOR", pxfNumber}}, {{0.12345}, {-2.00005}, {2100.5}});
    auto t = openTable(dir.path(), "VALORES");
    EXPECT_EQ(t->money("VALOR").units(), 1235);
    t->next();
    EXPECT_EQ(t->money("VALOR").units(), -20001);
    t->next();
    EXPECT_EQ(t->money("VALOR").units(), 21005000);
}

}  // namespace
