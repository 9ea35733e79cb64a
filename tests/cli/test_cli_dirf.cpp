// quiravo-cli dirf, run as the operator runs it: on the small DIRF base,
// then on the demo base.
#include "dirf/DirfFixture.h"

#include "dirf/DirfFile.h"

#include "support/CliRunner.h"
#include "support/QStringPrinter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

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
    // Bruno pays alimony: the DIRF names the recipient.
    QStringList recipient() { return {"--pensionista", "22255588846:52998224725:21/12/2010:Lúcia Barros:04"}; }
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
    EXPECT_TRUE(written.startsWith("Dirf|2024|2023|N||B3VH8RQ|\r\nRESPO|11144477735|Helena Prado|51|"));
    EXPECT_TRUE(written.contains("BPFDEC|11144477735|"));
    EXPECT_FALSE(written.contains("BPFDEC|22255588846|"));

    // No minimum: every selected employee with a positive total; --only narrows.
    r = run(declarant(out) + QStringList{"--sem-teto", "--only", "22255588846"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("O funcionário Bruno Barros (CPF 22255588846) tem pensão alimentícia"))
        << r.err.toStdString();
    r = run(declarant(out) + recipient() + QStringList{"--sem-teto", "--only", "22255588846"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(readFile(out).contains("BPFDEC|22255588846|Bruno Barros||S|N|\r\nRTPO|"));
    EXPECT_TRUE(readFile(out).contains("\r\nINFPA|52998224725|20101221|L\xFA"
                                       "cia Barros|04|\r\nRTPA|"));
    EXPECT_EQ(runQuiravoCli({"dirf", "--verificar", out}).exitCode, 0);
    // Kept beside the company's tables: the next declaration proposes it again.
    EXPECT_TRUE(QFile::exists(folder + "/quiravo-dirf.json"));
    r = run(declarant(out) + QStringList{"--sem-teto", "--only", "22255588846"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray kept = readFile(out);
    EXPECT_TRUE(kept.contains("\r\nINFPA|52998224725|"));

    struct Case {
        const char *name;
        QStringList args;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {"NoResponsible",
         {"--cpf-declarante", "98765432100", "--natureza", "0", "--out", out},
         2,
         "informe --responsavel NOME"},
        {"NoDeclarantCpf",
         {"--responsavel", "Helena Prado", "--natureza", "0", "--out", out},
         2,
         "informe --cpf-declarante CPF"},
        {"DeclarantCpfDigits",
         {"--responsavel", "Helena Prado", "--cpf-declarante", "98765432101", "--natureza", "0", "--out", out},
         2,
         "O CPF do declarante \"98765432101\""},
        {"NatureNotACode",
         {"--responsavel", "Helena Prado", "--cpf-declarante", "98765432100", "--natureza", "5", "--out", out},
         2,
         "A natureza do declarante \"5\""},
        {"ReferenceYearNotTheNext", declarant(out) + QStringList{"--ref-year", "2019", "--id", "ARNZRXP"}, 2,
         "O ano de referência \"2019\" deve ser o ano seguinte ao ano base 2023"},
        {"TestMonth13", declarant(out) + QStringList{"--mes-teste", "13"}, 2, "O mês de teste \"13\""},
        {"TestMonth00", declarant(out) + QStringList{"--mes-teste", "00"}, 2, "O mês de teste \"00\""},
        {"TestMonthX", declarant(out) + QStringList{"--dump", "--mes-teste", "x"}, 2, "O mês de teste \"x\""},
        {"ReceiptForm", declarant(out) + QStringList{"--retificadora", "12345"}, 2, "12 dígitos"},
        {"SpecialDateOutside", declarant(out) + QStringList{"--situacao-especial", "10/10/2020"}, 2,
         "deve estar no ano base ou no ano de referência"},
        {"NegativeThreshold", declarant(out) + QStringList{"--teto", "-5"}, 2, "O teto mínimo \"-5\""},
        {"HealthPlanAnsOnly", declarant(out) + QStringList{"--pse", "123456"}, 2, "use CNPJ:NOME:ANS"},
        {"HealthPlanBadCnpj", declarant(out) + QStringList{"--pse", "16513178000177:UNIMED:123456"}, 2,
         "O CNPJ \"16513178000177\" da operadora"},
        {"RecipientBadRelation",
         declarant(out) + QStringList{"--pensionista", "22255588846:52998224725:21/12/2010:Lúcia:4"}, 2,
         "relação de dependência \"4\""},
        {"RecipientTwice", declarant(out) + recipient() + recipient(), 2, "aparece duas vezes"},
        {"PensionEntityBadCnpj", declarant(out) + QStringList{"--previdencia", "123:PREV"}, 2,
         "--previdencia: O CNPJ \"123\""},
        {"NoBeneficiary", declarant(out) + QStringList{"--only", "1234567890"}, 1,
         "Nenhum funcionário entre os selecionados"},
        {"BadThreshold", declarant(out) + QStringList{"--teto", "22.487,25"}, 2, "O teto mínimo \"22.487,25\""},
        {"BadYear", declarant(out) + QStringList{"--ref-year", "20x4"}, 2, "não é um ano válido"},
        {"PipeInTheRecipientName",
         declarant(out) + QStringList{"--sem-teto", "--pensionista", "22255588846:52998224725:21/12/2010:Lúcia|B:04"},
         1, "O campo \"nome do alimentando\" do registro INFPA"},
        {"ReferenceYearBeforeTheBaseYear", declarant(out) + QStringList{"--ref-year", "2019"}, 2,
         "O ano de referência \"2019\" deve ser o ano seguinte ao ano base 2023"},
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
    // A year whose layout identifier is not known here asks for it.
    r = runQuiravoCli(QStringList{"dirf", "--config", dir.path() + "/none.ini", "--folder", folder, "--year", "2031"}
                      + declarant(out));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("informe --estrutura")) << r.err.toStdString();
}

// The demo base holds what the DIRF reads: a merged person, dismissals in
// and before the year, an admission after it, a ten-digit CPF, a row
// without CPF, health-plan, alimony, 13th-salary and cash-basis entries,
// a month "00" and a responsible person with area code 051.
TEST(CliDirfDemo, WalksTheDemoBase)
{
    QTemporaryDir dir;
    // The recipients written beside the demo company's tables are not left
    // there for other tests.
    const QString kept = QFileInfo(quiravoCliPath()).absolutePath() + "/demo/C/LUMERA/EMP01/quiravo-dirf.json";
    const bool keptBefore = QFile::exists(kept);
    const auto cleanUp = qScopeGuard([&] {
        if (!keptBefore)
            QFile::remove(kept);
    });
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

    // The files of two years, on both bases, pass the layout checker.
    for (const char *year : {"2023", "2022"}) {
        for (const bool cash : {false, true}) {
            const QString out = dir.path() + "/demo" + year + (cash ? "-caixa" : "") + ".txt";
            QStringList args = {"dirf",
                                "--company",
                                "1",
                                "--year",
                                year,
                                "--responsavel",
                                "Mariana Lopes Teixeira",
                                "--cpf-declarante",
                                "52998224725",
                                "--natureza",
                                "0",
                                "--pse",
                                "16513178000176:UNIMED TESTE:123456",
                                "--pensionista",
                                "01234567890:52998224725:21/12/2010:Lucas Teixeira:04",
                                "--pensionista",
                                "67891234582:11144477735:03/04/2012:Marina Gonçalves:04",
                                "--out",
                                out};
            if (cash)
                args << "--caixa";
            const CliRun file = runQuiravoCli(args);
            ASSERT_EQ(file.exitCode, 0) << year << cash << file.err.toStdString();
            const CliRun check = runQuiravoCli({"dirf", "--verificar", out});
            EXPECT_EQ(check.exitCode, 0) << year << cash << check.out.toStdString();
            const QByteArray bytes = readFile(out);
            EXPECT_TRUE(bytes.startsWith(QByteArray("Dirf|") + QByteArray::number(QByteArray(year).toInt() + 1)));
            EXPECT_TRUE(bytes.contains("RESPO|52998224725|Mariana Lopes Teixeira|51|33224455|||"));
            for (const char *record : {"RTRT|", "RTPO|", "RTDP|", "RTIRF|", "INFPA|", "RTPA|",
                                       "PSE|\r\nOPSE|16513178000176|UNIMED TESTE|123456|", "TPSE|"})
                EXPECT_TRUE(bytes.contains(record)) << year << record;
            // The simplified discount exists from the 2024 declaration on.
            EXPECT_EQ(bytes.contains("RTDS|"), QByteArray(year) == "2023") << year;
            if (QByteArray(year) == "2023") {
                EXPECT_TRUE(bytes.contains("RIIRP|"));
            }
        }
    }
}

TEST(CliDirfVerify, ChecksAnyFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/outro.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("DIRF|2024|2023|N||B3VH8RQ|\r\nFIMDirf|\r\n");
    file.close();
    const CliRun r = runQuiravoCli({"dirf", "--verificar", path});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.startsWith("Linha 1 (DIRF), campo 1: \"DIRF\" não é um registro do leiaute\n"))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("problema(s) no leiaute")) << r.err.toStdString();
    EXPECT_EQ(runQuiravoCli({"dirf", "--verificar", dir.path() + "/nenhum.txt"}).exitCode, 3);
    // A folder or a device is refused before it is read.
    const CliRun folder = runQuiravoCli({"dirf", "--verificar", dir.path()});
    EXPECT_EQ(folder.exitCode, 3);
    EXPECT_TRUE(folder.err.contains("não um arquivo comum")) << folder.err.toStdString();
    EXPECT_EQ(runQuiravoCli({"dirf", "--verificar", "/dev/zero"}).exitCode, 3);
}

}  // namespace
