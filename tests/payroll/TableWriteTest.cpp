// Table edit/insert/remove go to the Paradox file; the table then shows the
// file. A refused write keeps the change pending and the file as it was.

#include "payroll/Database.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "tools/FixtureBase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/FileBytes.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace payroll;

namespace {

class TableWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = demo::writeTable(m_dir.path(), "HISTFP",
                                {{{"HCODIGO", "001"}, {"HNOME", "Salário"}, {"HOMOLOGNET", "001"}, {"HFLAGIRRF", 1}},
                                 {{"HCODIGO", "040"}, {"HNOME", "INSS"}, {"COD_TRCT01", "112.1"}, {"HFLAGIRRF", 1}},
                                 {{"HCODIGO", "020"}, {"HNOME", "Férias"}, {"HFLAGIRRF", 3}}});
        m_table.setFolder(m_dir.path());
        m_table.open();
    }
    void TearDown() override { faults::setFailurePoint(faults::FailAt::Nothing); }

    QStringList codesOnDisk() const
    {
        QStringList codes;
        for (const Row &row : readRows(m_db))
            codes.append(row[0].toString());
        return codes;
    }

    QTemporaryDir m_dir;
    QString m_db;
    Table m_table{"HISTFP.DB"};
};

TEST_F(TableWrite, EditWithTheKeyKeptIsWrittenInPlace)
{
    const QByteArray index = fileBytes(primaryIndexPath(m_db));
    ASSERT_TRUE(m_table.locate("HCODIGO", "020"));
    m_table.setValue("HOMOLOGNET", "021");
    EXPECT_EQ(m_table.state(), Table::State::Edit);
    m_table.post();
    EXPECT_EQ(m_table.state(), Table::State::Browse);
    EXPECT_EQ(m_table.text("HCODIGO"), "020");
    EXPECT_EQ(m_table.text("HOMOLOGNET"), "021");
    EXPECT_EQ(readRows(m_db)[1][2], QVariant("021"));
    EXPECT_EQ(fileBytes(primaryIndexPath(m_db)), index);
}

TEST_F(TableWrite, InsertRemoveAndKeyChangeRewriteTheTable)
{
    m_table.insert();
    m_table.setValue("HCODIGO", "010");
    m_table.setValue("hnome", "Gratificação");
    m_table.post();
    EXPECT_EQ(codesOnDisk(), QStringList({"001", "010", "020", "040"}));
    EXPECT_EQ(m_table.rowCount(), 4);
    EXPECT_EQ(m_table.text("HCODIGO"), "010");
    EXPECT_EQ(m_table.text("HNOME"), "Gratificação");

    ASSERT_TRUE(m_table.locate("HCODIGO", "040"));
    m_table.remove();
    EXPECT_EQ(codesOnDisk(), QStringList({"001", "010", "020"}));
    EXPECT_EQ(m_table.rowCount(), 3);

    ASSERT_TRUE(m_table.locate("HCODIGO", "001"));
    m_table.edit();
    m_table.setValue("HCODIGO", "099");
    m_table.post();
    EXPECT_EQ(codesOnDisk(), QStringList({"010", "020", "099"}));
    EXPECT_EQ(m_table.text("HCODIGO"), "099");
    EXPECT_EQ(m_table.text("HNOME"), "Salário");
}

TEST_F(TableWrite, RefusedPostKeepsTheChangePendingAndTheFileAsItWas)
{
    const QByteArray before = fileBytes(m_db);
    m_table.insert();
    m_table.setValue("HCODIGO", "040");
    try {
        m_table.post();
        FAIL() << "a repeated key was accepted";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains("HISTFP")) << error.message().toStdString();
    }
    EXPECT_EQ(m_table.state(), Table::State::Insert);
    EXPECT_EQ(fileBytes(m_db), before);
    m_table.cancel();
    EXPECT_EQ(m_table.state(), Table::State::Browse);
    EXPECT_EQ(m_table.rowCount(), 3);

    m_table.first();
    m_table.setValue("HNOME", "Salário Base");
    faults::setFailurePoint(faults::FailAt::RecordWritten);
    EXPECT_THROW(m_table.post(), DatabaseError);
    EXPECT_EQ(m_table.state(), Table::State::Edit);
    EXPECT_EQ(fileBytes(m_db), before);
    faults::setFailurePoint(faults::FailAt::Nothing);
    m_table.post();
    EXPECT_EQ(readRows(m_db)[0][1], QVariant("Salário Base"));

    EXPECT_THROW(m_table.setValue("NAO_EXISTE", 1), DatabaseError);
}

TEST_F(TableWrite, AFileChangedBehindTheTableIsNotOverwritten)
{
    rewriteRecord(m_db, 0, std::nullopt);  // another program deletes a row
    const QByteArray changed = fileBytes(m_db);
    m_table.first();
    m_table.setValue("HNOME", "Salário Base");
    EXPECT_THROW(m_table.post(), DatabaseError);
    EXPECT_THROW(m_table.remove(), DatabaseError);
    EXPECT_EQ(fileBytes(m_db), changed);
}

TEST(TableWriteEmployee, EditorValuesAreTypedByTheFieldOrRefused)
{
    QTemporaryDir dir;
    const QString db = demo::writeTable(dir.path(), "CADFUN",
                                        {{{"CODFUN", "010036"},
                                          {"NOME", "José D'Ávila"},
                                          {"NR_CPF", "1234567890"},
                                          {"VLR_SALAR", "2500.5"},
                                          {"DT_ADMIS", "01/02/2020"},
                                          {"TIPO_PAG", 1},
                                          {"CAUS_RESC", "I1 "},
                                          {"ENDERECO", " RUA A, 1 "}},
                                         {{"CODFUN", "010037"}, {"NOME", "Ana"}}});
    Table employees("CADFUN");
    employees.setFolder(dir.path());
    employees.open();
    ASSERT_TRUE(employees.locate("CODFUN", "010036"));
    EXPECT_THROW(employees.setValue("NR_CPF", "12a"), DatabaseError);
    EXPECT_THROW(employees.setValue("DT_AFAST", "31/02/2023"), DatabaseError);
    EXPECT_EQ(employees.state(), Table::State::Browse);
    employees.setValue("DT_AFAST", "10/09/2023");
    employees.setValue("NR_CPF", "01234567890");
    employees.setValue("TIPO_PAG", 5);
    employees.post();
    const Row row = readRows(db).first();
    EXPECT_EQ(row[14], QVariant(QDate(2023, 9, 10)));
    EXPECT_EQ(row[8], QVariant(1234567890.0));
    EXPECT_EQ(row[27], QVariant(5));
    EXPECT_EQ(row[1], QVariant("José D'Ávila"));
    EXPECT_EQ(row[9], QVariant(2500.5));
    EXPECT_EQ(row[31], QVariant("I1 "));  // untouched fields keep their blanks
    EXPECT_EQ(row[2], QVariant(" RUA A, 1 "));
    EXPECT_EQ(employees.text("NR_CPF"), "1234567890");
    EXPECT_EQ(employees.date("DT_AFAST"), QDate(2023, 9, 10));
}

}  // namespace
