// quiravo-cli trct --dump on the demo base beside the program.

#include "support/CliRunner.h"
#include "support/PdfText.h"
#include "support/QStringPrinter.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CliTrct : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = QFileInfo(quiravoCliPath()).absolutePath() + "/quiravo.ini";
        if (!QFile::exists(ini))
            GTEST_SKIP() << "no demo install beside quiravo-cli";
    }
    CliRun trct(const QString &employee, const QStringList &extra = {})
    {
        return runQuiravoCli(QStringList{"trct", "--config", ini, "--company", "1", "--employee", employee, "--dump"}
                             + extra);
    }
    // The rows of one dumped table, header first.
    static QStringList section(const CliRun &run, const QString &table)
    {
        const QStringList lines = run.out.split('\n');
        const int start = lines.indexOf("# " + table);
        if (start < 0)
            return {};
        int end = lines.indexOf(QString(), start);
        return lines.mid(start + 1, (end < 0 ? lines.size() : end) - start - 1);
    }

    QString ini;
};

}  // namespace

TEST_F(CliTrct, DumpsTheGatheredRecordAndTheLists)
{
    const CliRun run = trct("010002", {"--qty", "eSaldoDiasLiq=14", "--set", "51_Rub_Comissoes=100,00"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.lines.contains("11_EmpregadoNome\tJoão Batista Ferreira"));
    EXPECT_TRUE(run.lines.contains("27_EmpregadoCodAfast\tSJ2"));
    EXPECT_TRUE(run.lines.contains("51_Rub_Comissoes\t100"));           // the correction
    EXPECT_TRUE(run.lines.contains("56_1_Rub_Horas70\t108,18"));        // a sub-line
    EXPECT_TRUE(run.lines.contains("56_3_Rub_MedHoras50\tR$ 283,64"));  // kinds F and I
    EXPECT_TRUE(run.lines.contains("67_Rub_FeriasOutros\t"));           // its entry is left to the operator
    EXPECT_TRUE(run.lines.contains("117_Desc_DescContribAssit\t"));
    EXPECT_TRUE(run.lines.contains("ValorRescisorioLiquido\t19244,30"));

    const QStringList summary = section(run, "JvVerbasResc_Resumido");
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summary.first(), "Tipo\tRubrica\tValor");
    EXPECT_EQ(summary.at(1), "VERBAS RESCISÓRIAS\t50-Saldo de Salário 14/dias (liquido de /faltas e DSR)\t1.166,67");
    const QStringList earnings = section(run, "JvTermoRescisao_VerbasResc");
    EXPECT_EQ(earnings.first(), "Rubrica\tValor\tCALC_Valor");
    EXPECT_EQ(earnings.size(), 1 + 33);
    EXPECT_EQ(section(run, "JvTermoRescisao_Deducoes").size(), 1 + 15);
}

TEST_F(CliTrct, DebtInTheSummarisedLayout)
{
    const CliRun run = trct("010012", {"--model", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.lines.contains("105_Desc_EmprestimoConsig\t5000"));
    EXPECT_TRUE(run.lines.contains("ValorRescisorioLiquido\t-1726,27"));
    // A debt is printed with its sign, as "1 - Normal" prints it.
    EXPECT_EQ(section(run, "JvVerbasResc_Resumido").last(), "DEDUÇÕES\tVALOR RESCISÓRIO LÍQUIDO\t-1.726,27");
}

TEST_F(CliTrct, RefusalsGoToStderr)
{
    struct Case {
        const char *name;
        QStringList extra;
        int exitCode;
        const char *message;
    };
    const QVector<Case> cases = {
        {"no cause", {"--input", "i_TPCausaAfastamento="}, 3, "Causa do afastamento não foi selecionada!!!"},
        {"no kinds", {"--kinds", " , "}, 3, "Nenhum tipo de folha"},
        {"unknown field", {"--set", "51_X=1"}, 2, "não tem o campo 51_X"},
        {"bad amount", {"--set", "51_Rub_Comissoes=1x"}, 2, "51_Rub_Comissoes"},
        {"unknown quantity", {"--qty", "eNada=1"}, 2, "Quantidade desconhecida"},
        {"bad model", {"--model", "3"}, 2, "--model"},
    };
    for (const Case &c : cases) {
        const CliRun run = trct("010002", c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
    }
}

TEST_F(CliTrct, WritesEachLayoutAsPdf)
{
    QTemporaryDir dir;
    for (const char *model : {"1", "2"}) {
        const QString file = dir.filePath(QStringLiteral("trct-%1.pdf").arg(model));
        const CliRun run = runQuiravoCli({"trct", "--config", ini, "--company", "1", "--employee", "010012", "--model",
                                          model, "--title", "TRCT DE TESTE", "--pdf", file});
        ASSERT_EQ(run.exitCode, 0) << model << run.err.toStdString();
        EXPECT_EQ(run.lines, QStringList{file});
        if (!havePdfToText())
            continue;
        const QString text = pdfText(file).simplified();
        for (const char *expected : {"TRCT DE TESTE", "Rafael Nogueira Barbosa", "FORMALIZAÇÃO DA RESCISÃO",
                                     "UM MIL E SETECENTOS E VINTE E SEIS REAIS, VINTE E SETE CENTAVOS A DEVER"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << model << " " << expected;
    }
    // A folder is no file to write: refused, nothing left behind.
    const CliRun refused = runQuiravoCli(
        {"trct", "--config", ini, "--company", "1", "--employee", "010012", "--pdf", dir.path()});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_EQ(trct("010012", {"--pdf", dir.filePath("x.pdf")}).exitCode, 2);  // --dump and --pdf
}
