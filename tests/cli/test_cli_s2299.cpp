// quiravo-cli s2299 and lote --esocial on the demo base beside the program,
// signed with throw-away certificates and judged by the government's schema.
#include "esocial/TestCertificate.h"

#include "esocial/SchemaCheck.h"
#include "esocial/Signature.h"

#include "support/CaseBase.h"
#include "support/CliRunner.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSchemas = QStringLiteral(ESOCIAL_SCHEMA_DIR);

// What every case of the demo base lacks for the validation.
const QStringList kInputs = {"--input", "CbxTomador=NÃO",           "--input", "i_DTBaseCategoriaProfissional=0501",
                             "--input", "eQtdDescansoRemMesAfast=4"};

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CliS2299 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kSchemas + "/evtDeslig.xsd"))
            << "the official eSocial schema is missing: " << kSchemas.toStdString();
        ini = QFileInfo(quiravoCliPath()).absolutePath() + "/quiravo.ini";
        ASSERT_TRUE(QFile::exists(ini)) << "no demo install beside quiravo-cli";
        ASSERT_TRUE(dir.isValid());
        QString error;
        schema = esocial::EventSchema::load(kSchemas, error);
        ASSERT_TRUE(schema) << error.toStdString();
        for (const auto &[company, cnpj] : {std::pair{"1", "12345678000195"}, std::pair{"2", "24681357000140"}}) {
            CertificateRequest wanted;
            wanted.cnpj = cnpj;
            certificates.insert(company, makeTestCertificate(dir.path(), QStringLiteral("empresa") + company, wanted));
        }
        passwordFile = dir.filePath("senha.txt");
        QFile f(passwordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CertificateRequest().password + "\n");
    }

    CliRun s2299(const QString &company, const QString &employee, const QStringList &extra)
    {
        return runQuiravoCli(QStringList{"s2299", "--config", ini, "--empresa", company, "--funcionario", employee}
                             + kInputs + extra);
    }
    QStringList signedBy(const QString &company) const
    {
        return {"--certificado", certificates.value(company).pfxPath, "--senha-arquivo", passwordFile};
    }
    QStringList filesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    QString ini;
    QTemporaryDir dir;
    std::unique_ptr<esocial::EventSchema> schema;
    QHash<QString, TestCertificate> certificates;
    QString passwordFile;
};

// Every dismissed employee of both demo companies: each case the validation
// passes gives an event that the government's schema accepts and whose
// signature verifies with the company's certificate; a refused one leaves
// no file and says why.
TEST_F(CliS2299, EveryCompleteDemoCaseIsValidAndItsSignatureVerifies)
{
    QSet<QString> ids;
    int written = 0;
    int refused = 0;
    for (const QString company : {"1", "2"}) {
        const QStringList rows = runQuiravoCli({"funcionarios", "--config", ini, "--empresa", company}).lines;
        ASSERT_GT(rows.size(), 1);
        for (const QString &row : rows.mid(1)) {
            const QStringList cells = row.split('\t');
            if (cells.last().trimmed().isEmpty())
                continue;  // not dismissed
            const QString code = cells.first();
            const QString out = dir.filePath(code + "-S2299.xml");
            const CliRun run = s2299(company, code, signedBy(company) + QStringList{"--saida", out});
            if (run.exitCode == 1 || run.err.startsWith("Primeiro, informe"))
                continue;  // the validation has findings, or the loading refuses it: not a complete case
            if (run.exitCode != 0) {
                ++refused;
                EXPECT_EQ(run.exitCode, 3) << code.toStdString();
                EXPECT_TRUE(run.err.contains("nada foi gravado")) << run.err.toStdString();
                EXPECT_FALSE(QFile::exists(out)) << code.toStdString();
                std::cout << "refused " << code.toStdString() << ": " << run.err.toStdString();
                continue;
            }
            ++written;
            EXPECT_EQ(run.out, out + "\n");
            const QByteArray xml = readFile(out);
            EXPECT_EQ(schema->validate(xml), QStringList()) << code.toStdString();
            QString error;
            EXPECT_TRUE(esocial::verifyEvent(xml, certificates.value(company).certificatePem, error))
                << code.toStdString() << ": " << error.toStdString();
            const QRegularExpressionMatch id = QRegularExpression("Id=\"(ID[0-9]{34})\"").match(QString::fromUtf8(xml));
            ASSERT_TRUE(id.hasMatch()) << code.toStdString();
            ids.insert(id.captured(1));
        }
    }
    EXPECT_GE(written, 8);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(ids.size(), written);
    std::cout << written << " events written, " << refused << " refused\n";
}

// The program itself hands what signs to quiravo-cli-completo, the
// password file and the output named on its command line.
TEST_F(CliS2299, TheProgramSignsThroughTheCompleteOne)
{
    const QString out = dir.filePath("010012-S2299.xml");
    const CliRun run = spawnQuiravoCli(
        QStringList{"s2299", "--config", ini, "--empresa", "1", "--funcionario", "010012"} + kInputs + signedBy("1")
        + QStringList{"--saida", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, out + "\n");
    QString error;
    EXPECT_TRUE(esocial::verifyEvent(readFile(out), certificates.value("1").certificatePem, error))
        << error.toStdString();
}

TEST_F(CliS2299, UnsignedForATransmitterThatSigns)
{
    const QString out = dir.filePath("010012-S2299.xml");
    const CliRun run = s2299("1", "010012", {"--sem-assinatura", "--saida", out, "--ambiente", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("evento sem assinatura, para um transmissor que assina")) << run.err.toStdString();
    const QByteArray xml = readFile(out);
    EXPECT_FALSE(xml.contains("Signature"));
    EXPECT_TRUE(xml.contains("<tpAmb>1</tpAmb>"));
    EXPECT_EQ(schema->validate(xml, true), QStringList());

    // A rectification names the receipt of the event it corrects.
    ASSERT_EQ(s2299("1", "010012",
                    {"--sem-assinatura", "--saida", out, "--substituir", "--retificar", "1.1.1234567890123456789"})
                  .exitCode,
              0);
    EXPECT_TRUE(readFile(out).contains("<indRetif>2</indRetif><nrRecibo>1.1.1234567890123456789</nrRecibo>"));
    const CliRun badReceipt = s2299("1", "010012",
                                    {"--sem-assinatura", "--saida", out, "--substituir", "--retificar", "123"});
    EXPECT_EQ(badReceipt.exitCode, 3);
    EXPECT_TRUE(badReceipt.err.contains("nrRecibo \"123\": o recibo tem a forma")) << badReceipt.err.toStdString();

    EXPECT_EQ(s2299("1", "010012", {"--sem-assinatura", "--saida", out}).exitCode, 3);  // exists
    EXPECT_EQ(s2299("1", "010012", {"--sem-assinatura", "--saida", out, "--substituir"}).exitCode, 0);
    EXPECT_EQ(s2299("1", "010012", {"--sem-assinatura", "--certificado", "x.pfx", "--saida", out}).exitCode, 2);
    EXPECT_EQ(s2299("1", "010012", {"--sem-assinatura", "--ambiente", "3", "--saida", out}).exitCode, 2);
}

TEST_F(CliS2299, RefusalsWriteNothing)
{
    const QString out = dir.filePath("saida/010012-S2299.xml");
    QDir().mkpath(dir.filePath("saida"));
    CertificateRequest expiredSpec;
    expiredSpec.cnpj = "12345678000195";
    expiredSpec.validFromDays = -400;
    expiredSpec.validToDays = -1;
    const TestCertificate expired = makeTestCertificate(dir.path(), "vencido", expiredSpec);
    const TestCertificate other = makeTestCertificate(dir.path(), "outra");  // 11.444.777/0001-61
    QFile wrong(dir.filePath("errada.txt"));
    ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
    wrong.write("outra senha\n");
    wrong.close();

    struct Case {
        const char *name;
        QStringList options;
        const char *message;
    };
    const Case cases[] = {
        {"no certificate", {}, "nenhum certificado: informe --certificado ARQ.pfx"},
        {"wrong password",
         {"--certificado", certificates.value("1").pfxPath, "--senha-arquivo", wrong.fileName()},
         "não confere"},
        {"expired", {"--certificado", expired.pfxPath, "--senha-arquivo", passwordFile}, "venceu em"},
        {"other company",
         {"--certificado", other.pfxPath, "--senha-arquivo", passwordFile},
         "é do CNPJ 11444777000161, de outra empresa: o empregador tem a raiz 12345678"},
        {"missing password file",
         {"--certificado", certificates.value("1").pfxPath, "--senha-arquivo", "nada.txt"},
         "não foi encontrado"},
    };
    for (const Case &c : cases) {
        const CliRun run = s2299("1", "010012", c.options + QStringList{"--saida", out});
        EXPECT_EQ(run.exitCode, 3) << c.name;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
        EXPECT_EQ(filesIn(dir.filePath("saida")), QStringList()) << c.name;
    }
}

// [eSocial] of the settings: the certificate (its password from the
// environment), the environment, the lotação and the schema package every
// event is validated against before it is written.
TEST_F(CliS2299, TheSettingsNameCertificateEnvironmentAndSchema)
{
    const QString demo = QFileInfo(quiravoCliPath()).absolutePath() + "/demo/C";
    const auto writeIni = [&](const QString &schemas) {
        QFile file(dir.filePath("quiravo.ini"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Folha]\nPATH=C:\\LUMERA\\FOLHA\n[Drives]\nC=%1\n[eSocial]\n"
                                  "Certificado=empresa1.pfx\nEsquemas=%2\nAmbiente=1\nLotacao=LOT1\n")
                       .arg(demo, schemas)
                       .toUtf8());
        return file.fileName();
    };
    const QString out = dir.filePath("010012-S2299.xml");
    qputenv("QUIRAVO_SENHA_CERTIFICADO", CertificateRequest().password);
    const QStringList args{"s2299",         "--config", writeIni(kSchemas), "--empresa", "1",
                           "--funcionario", "010012",   "--saida",          out};
    const CliRun run = runQuiravoCli(args + kInputs);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray xml = readFile(out);
    EXPECT_TRUE(xml.contains("<tpAmb>1</tpAmb>"));
    EXPECT_TRUE(xml.contains("<codLotacao>LOT1</codLotacao>"));
    EXPECT_EQ(schema->validate(xml), QStringList());
    QString error;
    EXPECT_TRUE(esocial::verifyEvent(xml, certificates.value("1").certificatePem, error)) << error.toStdString();

    // Unsigned, for a transmitter that signs, it is validated all the same.
    const CliRun unsignedRun = runQuiravoCli(args + kInputs + QStringList{"--sem-assinatura", "--substituir"});
    EXPECT_EQ(unsignedRun.exitCode, 0) << unsignedRun.err.toStdString();
    EXPECT_FALSE(readFile(out).contains("Signature"));

    QDir().mkpath(dir.filePath("vazia"));
    QFile::remove(out);
    const CliRun noSchema = runQuiravoCli(QStringList{"s2299", "--config", writeIni(dir.filePath("vazia")), "--empresa",
                                                      "1", "--funcionario", "010012", "--saida", out}
                                          + kInputs);
    qunsetenv("QUIRAVO_SENHA_CERTIFICADO");
    EXPECT_EQ(noSchema.exitCode, 3);
    EXPECT_TRUE(noSchema.err.contains("não tem evtDeslig.xsd")) << noSchema.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// Past the validation (the operator chose not to validate), the event
// itself refuses a case without CPF.
TEST_F(CliS2299, NoCpfIsRefusedNamingFieldAndEmployee)
{
    // A copy of the demo company, its 010012 without CPF.
    const QString folder = dir.filePath("EMP01");
    const QString demo = QFileInfo(quiravoCliPath()).absolutePath() + "/demo/C/LUMERA/EMP01";
    QDir().mkpath(folder);
    for (const QString &name : QDir(demo).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(demo + "/" + name, folder + "/" + name));
    casefixture::changeEmployee(folder, "010012", {{"NR_CPF", QVariant()}});
    const QString out = dir.filePath("saida/010012-S2299.xml");
    const CliRun run = runQuiravoCli(QStringList{"s2299", "--config", dir.filePath("nenhum.ini"), "--pasta", folder,
                                                 "--funcionario", "010012", "--saida", out, "--entrada",
                                                 "ChkNaoQueroValidarOArquivo=1"}
                                     + kInputs + signedBy("1"));
    EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("funcionário 010012 (Rafael Nogueira Barbosa): CPF do trabalhador ausente (NR_CPF)"))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CliS2299, TheBatchWritesEachCompleteCasesEvent)
{
    const CliRun run = runQuiravoCli(QStringList{"lote", "--config", ini, "--empresa", "1", "--mes", "03/2023",
                                                 "--saida", dir.filePath("lote"), "--esocial"}
                                     + kInputs + signedBy("1"));
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();  // 010016 lacks its notice date
    EXPECT_TRUE(run.err.contains("[1/2] 010012 Rafael Nogueira Barbosa: ok (010012.xml, 010012-S2299.xml)"))
        << run.err.toStdString();
    const QByteArray xml = readFile(dir.filePath("lote/010012-S2299.xml"));
    EXPECT_EQ(schema->validate(xml), QStringList());
    EXPECT_FALSE(QFile::exists(dir.filePath("lote/010016-S2299.xml")));
    const QStringList rows
        = QString::fromUtf8(readFile(dir.filePath("lote/resumo.csv")).mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.at(0).endsWith(";TRCT_LANCAMENTOS_SEM_LINHA;ESOCIAL_S2299"));
    EXPECT_TRUE(rows.at(1).startsWith("010012;")) << rows.at(1).toStdString();
    EXPECT_TRUE(rows.at(1).contains(";010012-S2299.xml")) << rows.at(1).toStdString();

    // Event options without --esocial are a usage error.
    EXPECT_EQ(runQuiravoCli({"lote", "--config", ini, "--empresa", "1", "--mes", "03/2023", "--saida",
                             dir.filePath("outro"), "--sem-assinatura"})
                  .exitCode,
              2);
}

}  // namespace
