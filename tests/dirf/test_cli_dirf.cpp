// quiravo-cli dirf, run as the operator runs it: on the small DIRF base,
// then on the demo base.
#include "DirfFixture.h"

#include "dirf/DirfFile.h"

#include "support/CliRunner.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class CliDirf : public dirffixture::BaseTest {
protected:
    CliRun run(const QStringList &extra)
    {
        return runQuiravoCli(
            QStringList{"dirf", "--config", dir.path() + "/none.ini", "--folder", folder, "--year", "2023"} + extra);
    }
    QStringList declarant(const QString &out)
    {
        return {"--responsavel", "Helena Prado", "--cpf-declarante", "98765432100", "--natureza", "0", "--out", out};
    }
};

TEST_F(CliDirf, DumpsTheCollectedTable)
{
    const CliRun r = run({"--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ(r.lines.size(), 1 + 39);
    EXPECT_TRUE(r.lines[0].startsWith("Filial\tCpf\tCodFun\tMes\tDescMes\tRendTributavel\tPrevOficial"));
    EXPECT_EQ(r.lines[14],
              "1\t11144477735\t000010\t1\tJaneiro\t3115.00\t385.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00\t0.00");
    EXPECT_TRUE(r.err.contains("mês \"00\", rubrica 060")) << r.err.toStdString();

    const CliRun cash = run({"--dump", "--caixa", "--mes-teste", "05", "--only", "11144477735"});
    ASSERT_EQ(cash.exitCode, 0) << cash.err.toStdString();
    ASSERT_EQ(cash.lines.size(), 1 + 13);
    EXPECT_TRUE(cash.lines[1].startsWith("1\t11144477735\t000010\t1\tJaneiro\t0.00\t370.00\t"))
        << cash.lines[1].toStdString();
}

TEST_F(CliDirf, WritesTheFileAndAnswersWithExitCodes)
{
    const QString out = dir.path() + "/saida/dirf.txt";
    CliRun r = run(declarant(out));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, out + "\n");
    const QByteArray written = readFile(out);
    EXPECT_TRUE(written.startsWith("DIRF|2024|2023|N||B3VH8RQ|\r\nRESPO|11144477735|Helena Prado|51|"));
    EXPECT_TRUE(written.contains("BPFDEC|11144477735|"));
    EXPECT_FALSE(written.contains("BPFDEC|22255588846|"));

    // No minimum: every selected employee with a positive total; --only narrows.
    r = run(declarant(out) + QStringList{"--sem-teto", "--only", "22255588846"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(readFile(out).contains("BPFDEC|22255588846|Bruno Barros||N|N|\r\nRTPO|"));
    const QByteArray kept = readFile(out);

    struct Case {
        const char *name;
        QStringList args;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {"NoResponsible",
         {"--cpf-declarante", "98765432100", "--natureza", "0", "--out", out},
         1,
         "Selecione o responsavel pela declaração..."},
        {"NoBeneficiary", declarant(out) + QStringList{"--only", "1234567890"}, 1,
         "Nenhum funcionário entre os selecionados"},
        {"BadThreshold", declarant(out) + QStringList{"--teto", "22.487,25"}, 2, "O teto mínimo \"22.487,25\""},
        {"BadYear", declarant(out) + QStringList{"--ref-year", "20x4"}, 2, "não é um ano válido"},
        {"UnknownLayoutYear", declarant(out) + QStringList{"--ref-year", "2019"}, 2, "informe --estrutura"},
        {"AreaCodeNotANumber",
         {"--responsavel", "Sem DDD", "--cpf-declarante", "98765432100", "--natureza", "0", "--out", out},
         3,
         "O DDD \"0X1\""},
        {"UnknownCpf", declarant(out) + QStringList{"--only", "99999999999"}, 3, "99999999999"},
        {"UnknownResponsible",
         {"--responsavel", "Ninguém", "--cpf-declarante", "98765432100", "--natureza", "0", "--out", out},
         3,
         "não está na tabela Responsa"},
    };
    for (const Case &c : cases) {
        r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(readFile(out), kept) << c.name;
    }
}

// The demo base holds what the DIRF reads: a merged person, dismissals in
// and before the year, an admission after it, a ten-digit CPF, a row
// without CPF, health-plan, alimony, 13th-salary and cash-basis entries,
// a month "00" and a responsible person with area code 051.
TEST(CliDirfDemo, WalksTheDemoBase)
{
    QTemporaryDir dir;
    const CliRun dump = runQuiravoCli({"dirf", "--company", "1", "--year", "2023", "--dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QString table = dump.out;
    EXPECT_TRUE(table.contains("\t01234567890\t010018\t")) << "ten-digit CPF";
    EXPECT_TRUE(table.contains("\t75395145664\t010016\t")) << "the merged person under the first code";
    EXPECT_FALSE(table.contains("\t010017\t"));
    EXPECT_FALSE(table.contains("\t010013\t")) << "dismissed in the year before";
    EXPECT_FALSE(table.contains("\t010023\t")) << "admitted after the year";
    EXPECT_FALSE(table.contains("\t010022\t")) << "no CPF";
    EXPECT_TRUE(dump.err.contains("010020")) << dump.err.toStdString();

    const QString out = dir.path() + "/demo.txt";
    const CliRun file = runQuiravoCli({"dirf", "--company", "1", "--year", "2023", "--responsavel",
                                       "Mariana Lopes Teixeira", "--cpf-declarante", "52998224725", "--natureza", "0",
                                       "--pse", "123456", "--caixa", "--out", out});
    ASSERT_EQ(file.exitCode, 0) << file.err.toStdString();
    const QByteArray bytes = readFile(out);
    EXPECT_TRUE(bytes.contains("RESPO|52998224725|Mariana Lopes Teixeira|51|33224455|||"));
    for (const char *record :
         {"RTRT|", "RTPO|", "RTDP|", "RTIRF|", "RTPA|", "RIIRP|", "RTDS|", "PSE|\r\nOPSE|", "TPSE|"})
        EXPECT_TRUE(bytes.contains(record)) << record;
}

}  // namespace
