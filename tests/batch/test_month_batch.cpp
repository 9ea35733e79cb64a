// The month batch as a library, on a copy of the demo company: the same
// jobs as the commands, a row per dismissal, the progress as it goes.

#include "batch/MonthBatch.h"
#include "support/QStringPrinter.h"
#include "tools/DemoBase.h"
#include "trct/TrctReports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MonthBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QDir data(QStringLiteral(QUIRAVO_DATA_DIR));
        demo::writeCompany(data.filePath("demo/EMP01"), data.filePath("reference"), base.path());
        session.chooseBase(base.path(), QString());
        request.outputFolder = out.path();
        // The inputs every case of the demo base lacks.
        request.overrides = {QString::fromUtf8("CbxTomador=NÃO"), "i_DTBaseCategoriaProfissional=0501",
                             "eQtdDescansoRemMesAfast=4"};
    }

    QTemporaryDir base;
    QTemporaryDir out;
    shell::Session session{shell::Settings{}};
    batch::BatchRequest request;
};

TEST_F(MonthBatch, OneRowPerDismissalThroughTheCaseJobs)
{
    const core::Outcome<QVector<batch::Dismissal>> listed = batch::dismissalsOf(session, "03/2023");
    ASSERT_FALSE(listed.refused()) << listed.refusal().toStdString();
    const QVector<batch::Dismissal> &dismissals = listed.value();
    ASSERT_EQ(dismissals.size(), 2);
    EXPECT_EQ(dismissals[0].code, "010012");
    EXPECT_EQ(dismissals[1].code, "010016");

    request.trct = batch::BatchTrct{trct::Model::Resumido, trct::writeTrctPdf};
    QStringList told;
    QStringList warnings;
    batch::BatchProgress progress;
    progress.employeeDone = [&told](int index, int total, const batch::BatchRow &row, bool complete) {
        told << QStringLiteral("%1/%2 %3 %4").arg(index + 1).arg(total).arg(row.employeeCode).arg(complete);
    };
    progress.warning = [&warnings](const QString &code, const QString &warning) { warnings << code + ": " + warning; };
    const core::Outcome<batch::BatchResult> ran = batch::runMonthBatch(session, request, dismissals, progress);
    ASSERT_FALSE(ran.refused()) << ran.refusal().toStdString();
    const batch::BatchResult &result = ran.value();

    EXPECT_EQ(told, (QStringList{"1/2 010012 1", "2/2 010016 0"}));
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.complete, 1);
    EXPECT_EQ(result.rows[0].files, (QStringList{"010012.xml", "010012-TRCT.pdf"}));
    EXPECT_TRUE(result.rows[0].findings.isEmpty()) << result.rows[0].findings.join('\n').toStdString();
    EXPECT_EQ(result.rows[0].netAmount, "-1726,27");
    // 010016 lacks its notice date: no Homolognet file, its TRCT still drawn.
    EXPECT_FALSE(result.rows[1].findings.isEmpty());
    EXPECT_EQ(result.rows[1].files, QStringList{"010016-TRCT.pdf"});
    ASSERT_EQ(ran.findings().size(), 1) << "the incomplete employee, named";
    EXPECT_TRUE(ran.findings().first().startsWith("010016 ")) << ran.findings().first().toStdString();
    EXPECT_TRUE(QFile::exists(out.filePath("010012.xml")));
    EXPECT_TRUE(QFile::exists(out.filePath("010012-TRCT.pdf")));
    EXPECT_FALSE(QFile::exists(out.filePath("010016.xml")));

    // What a second run would replace is known before it starts.
    EXPECT_EQ(batch::existingOutputs(request, dismissals),
              (QStringList{"010012.xml", "010012-TRCT.pdf", "010016-TRCT.pdf"}));
}

TEST(MonthBatchInputs, OnlyInputsForEveryEmployee)
{
    EXPECT_TRUE(batch::batchInputProblem(QString::fromUtf8("CbxTomador=NÃO")).isEmpty());
    EXPECT_TRUE(batch::batchInputProblem("eArqXml=/tmp/x.xml").contains("não pode ser dado ao lote"));
    EXPECT_FALSE(batch::batchInputProblem("semIgual").isEmpty());
}

}  // namespace
