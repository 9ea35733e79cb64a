// quiravo-cli informe, run as the operator runs it: on the small DIRF base,
// and the demo base's 2023 statements against its DIRF collection.
#include "dirf/DirfFixture.h"

#include "cli/CliRun.h"
#include "dirf/DirfBase.h"
#include "dirf/IncomeStatement.h"

#include "payroll/Dataset.h"
#include "shell/BaseSelection.h"
#include "support/CliRunner.h"
#include "support/PdfText.h"
#include "support/QStringPrinter.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class CliInforme : public dirffixture::BaseTest {
protected:
    CliRun run(const QStringList &extra)
    {
        return runQuiravoCli(QStringList{"informe", "--configuracao", dir.path() + "/none.ini", "--pasta", folder,
                                         "--ano", "2023", "--saida", out()}
                             + extra);
    }
    QString out() const { return dir.path() + "/informes"; }
    QString alice() const { return out() + "/11144477735-Alice_Andrade.pdf"; }
    QString bruno() const { return out() + "/22255588846-Bruno_Barros.pdf"; }
};

TEST_F(CliInforme, OneFilePerPersonWithValues)
{
    const CliRun r = run({"--responsavel", "Helena Prado"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One summary line per file: path, CPF, name, total income, tax withheld.
    EXPECT_EQ(r.lines,
              (QStringList{alice() + "\t11144477735\tAlice Andrade\t0,00\t120,25",
                           bruno() + "\t22255588846\tBruno Barros\t0,00\t0,00"}));
    EXPECT_FALSE(QFileInfo::exists(out() + "/01234567890-Fabio_Farias.pdf")) << "no values, no statement";
    if (havePdfToText()) {
        const QStringList pages = pdfPageTexts(alice());
        ASSERT_EQ(pages.size(), 1);
        for (const char *needle : {"111.444.777-35", "Alice Andrade", "1.145,50", "Helena Prado", "regime de caixa"})
            EXPECT_TRUE(pages[0].contains(QString::fromUtf8(needle))) << needle;
    }

    // Files there are replaced only when asked.
    const QByteArray before = readFile(alice());
    CliRun again = run({"--competencia"});
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_TRUE(again.err.contains("11144477735-Alice_Andrade.pdf")) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains("--substituir")) << again.err.toStdString();
    EXPECT_EQ(readFile(alice()), before);
    again = run({"--competencia", "--force", "--only", "11144477735"});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.lines, QStringList{alice() + "\t11144477735\tAlice Andrade\t5.824,50\t120,25"});
    if (havePdfToText()) {
        EXPECT_TRUE(pdfPageTexts(alice()).value(0).contains(QString::fromUtf8("regime de competência")));
    }
}

TEST_F(CliInforme, AllInOneFile)
{
    const CliRun r = run({"--um-arquivo", "--informacoes", "Dúvidas: RH, ramal 21."});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString all = out() + "/12345678000195-INFORMES-2023.pdf";
    EXPECT_EQ(r.lines, QStringList{all + "\t2 informe(s)"});
    if (havePdfToText()) {
        const QStringList pages = pdfPageTexts(all);
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains("Alice Andrade"));
        EXPECT_TRUE(pages[1].contains("Bruno Barros"));
        EXPECT_TRUE(pages[1].contains(QString::fromUtf8("Dúvidas: RH, ramal 21.")));
    }
}

TEST_F(CliInforme, RefusalsAndExitCodes)
{
    struct Case {
        const char *name;
        QStringList args;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {"NobodyWithValues", {"--somente", "1234567890"}, 1, "nenhum funcionário teve valores em 2023"},
        {"UnknownCpf", {"--somente", "99999999999"}, 3, "99999999999"},
        {"UnknownResponsible", {"--responsavel", "Ninguém"}, 3, "não está na tabela Responsa"},
        {"YearNotBegun", {"--ano", "2999"}, 2, "ainda não começou"},
        {"NotAYear", {"--ano", "20x3"}, 2, "não é um ano válido"},
        {"TextTooLong", {"--informacoes", QString(700, 'x')}, 2, "comporta até 600"},
        // Any year up to the current one, also those without a DIRF file.
        {"ThisYear", {"--ano", QString::number(QDate::currentDate().year())}, 1, "nenhum funcionário teve valores"},
    };
    for (const Case &c : cases) {
        // Two --ano would be a usage error of its own: the case's replaces the default.
        QStringList args = {"informe", "--pasta", folder, "--saida", out()};
        if (!c.args.contains("--ano"))
            args << "--ano"
                 << "2023";
        const CliRun r = runQuiravoCli(args + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out() + "/11144477735-Alice_Andrade.pdf"));
    // The output must be a folder.
    QFile file(dir.path() + "/arquivo");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const CliRun notFolder = runQuiravoCli({"informe", "--pasta", folder, "--ano", "2023", "--saida", file.fileName()});
    EXPECT_EQ(notFolder.exitCode, 3);
    EXPECT_TRUE(notFolder.err.contains("não é uma pasta")) << notFolder.err.toStdString();
}

TEST(CliInformeDeclaration, AlwaysDraws)
{
    EXPECT_TRUE(cli::drawsPages({"informe", "--empresa", "1", "--ano", "2023", "--saida", "x"}));
    EXPECT_TRUE(cli::drawsPages({"informe"}));
}

// The program itself starts the GUI side of Qt for it, whatever the options.
TEST_F(CliInforme, TheProgramDrawsWithoutADrawingOption)
{
    const CliRun r = spawnQuiravoCli(
        {"informe", "--pasta", folder, "--ano", "2023", "--saida", out(), "--somente", "11144477735"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(alice()));
}

}  // namespace
