// "Gerar Arquivo" as logic: validation gate, overwrite question, safe replace.
#include "DocumentCheck.h"
#include "HomologFixture.h"

#include "homolognet/GenerateFile.h"

#include "core/Locale.h"
#include "core/OutputFile.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using Generated = core::Outcome<homolognet::Generation>;

namespace {

struct Recorder : homolognet::Progress {
    QStringList statuses;
    int main = -1;
    int mainMaximum = 0;
    void status(const QString &text) override { statuses << text; }
    void resetBars(int maximum) override { main = 0, mainMaximum = maximum; }
    void stepMain() override { ++main; }
};

class GenerateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        fileName = dir.filePath("010036.xml");
        c.inputs.setText("eArqXml", fileName);
    }

    Generated run(std::function<bool(const QString &)> confirm = {})
    {
        branch = c.branchRecord();
        shown = c.shown();
        homolognet::HomolognetCase hc = c.bind(branch, shown);
        homolognet::GenerationHooks hooks;
        hooks.validated = [this](const termination::ValidationResult &v) { validations << v; };
        hooks.confirm = [this, confirm](const QString &q) {
            questions << q;
            return confirm ? confirm(q) : false;
        };
        return homolognet::generateFile(hc, fileName, progress, hooks);
    }

    QByteArray contents() const
    {
        QFile f(fileName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void putOldFile()
    {
        QFile f(fileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old, good file\r\n");
    }
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString fileName;
    fixture::Case c = fixture::complete();
    termination::Record branch;
    termination::DisplayTexts shown;
    Recorder progress;
    QVector<termination::ValidationResult> validations;
    QStringList questions;
};

TEST_F(GenerateFile, WritesTheDocumentAndReportsSuccess)
{
    c.tables->JvCodigosRubricasExt.append();  // left over from an earlier generation
    c.tables->JvCodigosRubricasExt.setValue("CodigoExt", "999");
    c.tables->JvCodigosRubricasExt.post();

    const Generated result = run();
    ASSERT_TRUE(!result.refused() && result->written()) << result.told().join('\n').toStdString();
    EXPECT_EQ(result->message, "Arquivo gerado com sucesso...\r\r" + fileName);
    EXPECT_EQ(progress.statuses.first(), "Iniciando Geração...");
    EXPECT_EQ(progress.statuses.at(1), "Iniciando Geração... Arquivo : " + fileName);
    EXPECT_EQ(progress.statuses.last(), "Arquivo gerado com sucesso : " + fileName);
    EXPECT_EQ(progress.mainMaximum, 11);
    EXPECT_EQ(progress.main, 10);  // no months: the eleventh step is not reached
    EXPECT_TRUE(questions.isEmpty());
    ASSERT_EQ(validations.size(), 1);
    EXPECT_TRUE(validations.first().findings.isEmpty());

    EXPECT_EQ(contents(), c.write());
    EXPECT_FALSE(contents().contains("999"));
    EXPECT_EQ(filesInDir(), QStringList{"010036.xml"});
    EXPECT_EQ(check::xmllintErrors(fileName), "");
}

TEST_F(GenerateFile, ValidationFindingsStopEverything)
{
    putOldFile();
    c.inputs.setText("i_TPCausaAfastamento", "");
    const Generated result = run([](const QString &) { return true; });
    ASSERT_FALSE(result.refused());
    EXPECT_FALSE(result->written());
    EXPECT_EQ(result.findings(), QStringList{"Não selecionou Causa do Afastamento... Guia 3"});
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(contents(), "old, good file\r\n");
    EXPECT_FALSE(progress.statuses.last().startsWith("Arquivo gerado"));
}

TEST_F(GenerateFile, NotValidatingWritesDespiteFindings)
{
    c.inputs.setText("eQtdDescansoRemMesAfast", "");
    c.inputs.setChecked("ChkNaoQueroValidarOArquivo", true);
    const Generated result = run();
    ASSERT_TRUE(!result.refused() && result->written()) << result.told().join('\n').toStdString();
    EXPECT_FALSE(result->validation.findings.isEmpty());
    EXPECT_FALSE(result.hasFindings()) << "let through: the file stands";
    EXPECT_EQ(check::xmllintErrors(fileName), "");
}

TEST_F(GenerateFile, AnsweringNoLeavesTheFileUntouched)
{
    putOldFile();
    const Generated result = run([](const QString &) { return false; });
    ASSERT_FALSE(result.refused());
    EXPECT_TRUE(result->declined);
    EXPECT_FALSE(result->written());
    EXPECT_EQ(questions, QStringList{"O arquivo já existe, deseja recriar?"});
    EXPECT_EQ(contents(), "old, good file\r\n");
    EXPECT_EQ(filesInDir(), QStringList{"010036.xml"});
}

TEST_F(GenerateFile, AnsweringYesReplacesIt)
{
    putOldFile();
    const Generated result = run([](const QString &) { return true; });
    ASSERT_TRUE(!result.refused() && result->written()) << result.told().join('\n').toStdString();
    EXPECT_EQ(contents(), c.write());
}

TEST_F(GenerateFile, AFailureWhileWritingKeepsTheEarlierFile)
{
    putOldFile();
    c.addMovement("P1", "32/05/2023");
    const Generated result = run([](const QString &) { return true; });
    ASSERT_TRUE(result.refused());
    EXPECT_TRUE(result.refusal().contains("JvMovTrabalhador.DataMov")) << result.refusal().toStdString();
    EXPECT_TRUE(result.refusal().contains("32/05/2023"));
    EXPECT_EQ(contents(), "old, good file\r\n");
    EXPECT_EQ(filesInDir(), QStringList{"010036.xml"});  // no temporary file left behind
    for (const QString &status : progress.statuses)
        EXPECT_FALSE(status.startsWith("Arquivo gerado")) << status.toStdString();
}

TEST_F(GenerateFile, AFailureWithoutEarlierFileLeavesNone)
{
    c.employee["DT_ADMIS"] = QDate();
    c.inputs.setChecked("ChkNaoQueroValidarOArquivo", true);
    const Generated result = run();
    ASSERT_TRUE(result.refused());
    EXPECT_TRUE(result.refusal().contains("DbeDataAdmissFunc")) << result.refusal().toStdString();
    EXPECT_TRUE(filesInDir().isEmpty());
}

TEST_F(GenerateFile, AFileThatCannotBeCreated)
{
    fileName = dir.filePath("nao/existe/010036.xml");
    const Generated result = run();
    ASSERT_TRUE(result.refused());
    EXPECT_TRUE(result.refusal().startsWith("Não foi possível criar o arquivo \"" + fileName + "\": "))
        << result.refusal().toStdString();
    EXPECT_GT(result.refusal().size(), QString("Não foi possível criar o arquivo \"" + fileName + "\": ").size());
    EXPECT_FALSE(QFile::exists(fileName));
    EXPECT_FALSE(progress.statuses.last().startsWith("Arquivo gerado"));
}

TEST_F(GenerateFile, AFolderOrAFifoIsRefusedBeforeTheQuestion)
{
    const QString fifo = dir.filePath("fifo.xml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("pasta.xml");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &target : {fifo, folder}) {
        fileName = target;
        questions.clear();
        const Generated result = run([](const QString &) { return true; });
        ASSERT_TRUE(result.refused()) << target.toStdString();
        EXPECT_EQ(result.refusal(), core::OutputFile::refusal(target));
        EXPECT_FALSE(result.refusal().isEmpty());
        EXPECT_TRUE(questions.isEmpty()) << "replacing it is not offered";
    }
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(filesInDir(), QStringList()) << "no temporary file";
}

TEST_F(GenerateFile, NoQuestionHookMeansNo)
{
    putOldFile();
    branch = c.branchRecord();
    shown = c.shown();
    homolognet::HomolognetCase hc = c.bind(branch, shown);
    const auto result = homolognet::generateFile(hc, fileName, progress, {});
    ASSERT_FALSE(result.refused());
    EXPECT_TRUE(result->declined);
    EXPECT_FALSE(result->written());
    EXPECT_EQ(contents(), "old, good file\r\n");
}

}  // namespace
