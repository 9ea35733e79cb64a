// "Gerar eSocial (S-2299)" over a host, on the demo company beside the
// program: the questions it asks through the host's boxes and the event it
// writes.
#include "TestCertificate.h"

#include "esocial/SchemaCheck.h"
#include "esocial/Signature.h"
#include "esocial/ui/S2299Window.h"
#include "termination/CaseLoader.h"
#include "termination/CaseTables.h"

#include "support/CliRunner.h"
#include "support/QStringPrinter.h"
#include "support/TestHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSchemas = QStringLiteral(ESOCIAL_SCHEMA_DIR);

class S2299Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString demo = QFileInfo(quiravoCliPath()).absolutePath() + "/demo/C/LUMERA/EMP01";
        ASSERT_TRUE(QFileInfo(demo).isDir()) << "no demo install beside quiravo-cli";
        ASSERT_TRUE(program.isValid());
        CertificateRequest wanted;
        wanted.cnpj = "12345678000195";
        certificate = makeTestCertificate(program.path(), "a1", wanted);
        settings.programFolder = program.path();
        settings.esocial.certificate = certificate.pfxPath;
        host = std::make_unique<TestHost>(settings);
        ASSERT_TRUE(host->openBase(demo, QStringLiteral("CONFECÇÕES AURORA LTDA")));
        host->listEmployees();
        ASSERT_TRUE(host->session().QFunc().locate(QStringLiteral("CODFUN"), QStringLiteral("010012")));
        const termination::CaseSource source{
            termination::Record::current(host->session().QFunc(), QStringLiteral("CADFUN")),
            termination::Record::current(host->session().QFilial(), QStringLiteral("Filial")), demo, program.path()};
        ASSERT_FALSE(termination::loadCase(source, inputs, tables, loaded).refused());
        inputs.setText(QStringLiteral("CbxTomador"), QStringLiteral("NÃO"));
        inputs.setText(QStringLiteral("i_DTBaseCategoriaProfissional"), QStringLiteral("0501"));
        inputs.setText(QStringLiteral("eQtdDescansoRemMesAfast"), QStringLiteral("4"));
        expected = program.path() + "/Arquivos/010012-S2299.xml";
    }

    QTemporaryDir program;
    shell::Settings settings;
    TestCertificate certificate;
    std::unique_ptr<TestHost> host;
    termination::CaseInputs inputs;
    termination::CaseTables tables;
    termination::LoadedCase loaded;
    QString expected;
};

TEST_F(S2299Window, ProposesTheFileAsksThePasswordAndWritesTheSignedEvent)
{
    host->boxes.answerInputs({QString(), QString(), QString::fromLatin1(certificate.password)});
    esocial::ui::generateS2299(*host, inputs, loaded);
    ASSERT_EQ(host->boxes.errors(), QStringList());
    const QVector<core::ScriptedMessages::Shown> shown = host->boxes.shown();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].text, "Nome do arquivo :");
    EXPECT_EQ(shown[1].text, "Tipo");
    EXPECT_EQ(shown[2].text, "Senha do certificado " + QDir::toNativeSeparators(certificate.pfxPath) + " :");
    EXPECT_EQ(shown[3].text, "Evento S-2299 gerado com sucesso...\r\r" + expected);

    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    QString error;
    const auto schema = esocial::EventSchema::load(kSchemas, error);
    ASSERT_TRUE(schema) << "the official eSocial schema is missing: " << error.toStdString();
    EXPECT_EQ(schema->validate(xml), QStringList());
    EXPECT_TRUE(esocial::verifyEvent(xml, certificate.certificatePem, error)) << error.toStdString();
}

TEST_F(S2299Window, AWrongPasswordOrACancelWritesNothing)
{
    host->boxes.answerInputs({QString(), QString(), QStringLiteral("errada")});
    esocial::ui::generateS2299(*host, inputs, loaded);
    EXPECT_EQ(host->boxes.errors(),
              QStringList{"a senha do certificado \"" + QDir::toNativeSeparators(certificate.pfxPath)
                          + "\" não confere; nada foi gravado."});
    EXPECT_FALSE(QFile::exists(expected));

    host->boxes.clear();
    esocial::ui::generateS2299(*host, inputs, loaded);  // no password given: cancelled
    EXPECT_EQ(host->boxes.errors(), QStringList());
    EXPECT_FALSE(QFile::exists(expected));
}

TEST_F(S2299Window, WithoutACertificateItAsksBeforeWritingUnsigned)
{
    settings.esocial.certificate.clear();
    TestHost bare(settings);
    ASSERT_TRUE(bare.openBase(host->session().companyFolder(), QStringLiteral("CONFECÇÕES AURORA LTDA")));
    esocial::ui::generateS2299(bare, inputs, loaded);  // answered No
    EXPECT_FALSE(QFile::exists(expected));

    bare.boxes.clear();
    bare.boxes.answerQuestions({true});
    esocial::ui::generateS2299(bare, inputs, loaded);
    EXPECT_EQ(bare.boxes.errors(), QStringList());
    EXPECT_TRUE(QFile::exists(expected));
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Signature"));
}

}  // namespace
