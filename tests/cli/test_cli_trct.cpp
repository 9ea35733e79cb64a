// quiravo-cli trct --dump on the demo base beside the program.

#include "support/CliRunner.h"
#include "support/PdfText.h"
#include "support/QStringPrinter.h"

#include "core/Money.h"

#include <QFileInfo>
#include <QHash>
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
        {"bad model", {"--model", "3"}, 2, "--modelo aceita 1 (Normal) ou 2 (Resumido), não \"3\""},
    };
    for (const Case &c : cases) {
        const CliRun run = trct("010002", c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
    }
}

// The second layout through the program itself: quiravo-cli hands what
// draws to quiravo-cli-completo.
TEST_F(CliTrct, WritesEachLayoutAsPdf)
{
    QTemporaryDir dir;
    for (const auto &[model, runner] : {std::pair{"1", &runQuiravoCli}, std::pair{"2", &spawnQuiravoCli}}) {
        const QString file = dir.filePath(QStringLiteral("trct-%1.pdf").arg(model));
        const CliRun run = runner({"trct", "--config", ini, "--company", "1", "--employee", "010012", "--model", model,
                                   "--title", "TRCT DE TESTE", "--pdf", file});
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

namespace {

core::Money amountOf(QString text)
{
    text.remove('.');
    return text.isEmpty() ? core::Money() : *core::Money::parse(text);
}

}  // namespace

// On every dismissed employee of the demo base, and on 010012 with its debt
// adjusted on line 99: what each layout prints adds up to its totals.
TEST_F(CliTrct, PrintedLinesAddUpToThePrintedTotalsOnEveryDemoCase)
{
    const QVector<QStringList> cases = {
        {"010002"}, {"010003"}, {"010004"}, {"010005"}, {"010006"},
        {"010007"}, {"010010"}, {"010011"}, {"010012"}, {"010013"},
        {"010014"}, {"010016"}, {"010018"}, {"010021"}, {"010012", "--set", "99_Rub_AjusteSaldoDevedor=1726,27"},
    };
    int checked = 0;
    for (const QStringList &c : cases) {
        for (const char *model : {"1", "2"}) {
            const CliRun run = trct(c.first(), c.mid(1) + QStringList{"--model", model});
            if (run.exitCode == 3)
                continue;  // refused at loading: no form
            ASSERT_EQ(run.exitCode, 0) << c.join(' ').toStdString() << run.err.toStdString();
            ++checked;
            QHash<QString, core::Money> record;
            for (const QString &line : run.lines)
                if (line.startsWith("Total") || line.startsWith("ValorRescisorioLiquido"))
                    record.insert(line.section('\t', 0, 0), amountOf(line.section('\t', 1)));
            core::Money earnings;
            core::Money deductions;
            if (QString::fromLatin1(model) == "1") {
                // The template prints the two lists and reads the totals from the record.
                for (const QString &row : section(run, "JvTermoRescisao_VerbasResc").mid(1))
                    earnings += amountOf(row.section('\t', 2));
                for (const QString &row : section(run, "JvTermoRescisao_Deducoes").mid(1))
                    deductions += amountOf(row.section('\t', 2));
                EXPECT_EQ(earnings, record.value("TotalBrutoVerbasResc")) << c.join(' ').toStdString();
                EXPECT_EQ(deductions, record.value("TotalBrutoDescontos")) << c.join(' ').toStdString();
                continue;
            }
            QHash<QString, core::Money> totals;
            for (const QString &row : section(run, "JvVerbasResc_Resumido").mid(1)) {
                const QString name = row.section('\t', 1, 1);
                const core::Money amount = amountOf(row.section('\t', 2));
                if (name.startsWith("TOTAL") || name.startsWith("VALOR"))
                    totals.insert(name, amount);
                else
                    (row.startsWith("DEDU") ? deductions : earnings) += amount;
            }
            EXPECT_EQ(earnings, totals.value("TOTAL RESCISÓRIO BRUTO")) << c.join(' ').toStdString();
            EXPECT_EQ(deductions, totals.value("TOTAL DAS DEDUÇÕES")) << c.join(' ').toStdString();
            EXPECT_EQ(earnings - deductions, totals.value("VALOR RESCISÓRIO LÍQUIDO")) << c.join(' ').toStdString();
        }
    }
    EXPECT_GE(checked, 20);
}

// What the payroll holds and the form leaves out is never dropped silently.
TEST_F(CliTrct, EntriesLeftToTheOperatorAreListedAndWarnedAbout)
{
    const CliRun run = trct("010002");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(section(run, "Linhas da folha deixadas ao operador (não somadas; confirme)"),
              (QStringList{"Linha\tCampo\tValor\tNo termo", "67\t67_Rub_FeriasOutros\t150,00\t",
                           "117\t117_Desc_DescContribAssit\t35,00\t"}));
    EXPECT_EQ(section(run, "Lançamentos do mês sem linha do TRCT (fora do termo)"),
              (QStringList{"Evento\tDescrição\tTipo folha\tCódigo TRCT\tValor", "002\tHoras Normais\tF\t\t70,00",
                           "047\tDedução por Dependentes 13º\tF\t\t189,59"}));

    QTemporaryDir dir;
    const QString file = dir.filePath("trct.pdf");
    const CliRun pdf = runQuiravoCli({"trct", "--config", ini, "--company", "1", "--employee", "010002", "--set",
                                      "117_Desc_DescContribAssit=35", "--pdf", file});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    EXPECT_TRUE(pdf.err.contains("a folha lançou 150,00 na linha 67")) << pdf.err.toStdString();
    EXPECT_FALSE(pdf.err.contains("na linha 117"));  // accepted with --set
    EXPECT_TRUE(pdf.err.contains("sem linha do TRCT, fora do termo: 002 Horas Normais (folha F): 70,00"));
}

// The window's names of the layouts, for --model as for lote --trct.
TEST_F(CliTrct, LayoutNamesReadAsTheWindowNamesThem)
{
    for (const char *name : {"2", "resumido", "2 - Resumido"}) {
        const CliRun run = trct("010012", {"--model", name});
        ASSERT_EQ(run.exitCode, 0) << name << run.err.toStdString();
        EXPECT_EQ(section(run, "JvVerbasResc_Resumido").last(), "DEDUÇÕES\tVALOR RESCISÓRIO LÍQUIDO\t-1.726,27")
            << name;
    }
}
