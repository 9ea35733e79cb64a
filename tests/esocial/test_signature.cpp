// The signed event against the government's schema (the judge) and its
// signature checked with the certificate; the certificate refusals.
#include "EventCases.h"
#include "TestCertificate.h"

#include "esocial/Certificate.h"
#include "esocial/Event.h"
#include "esocial/EventBuilder.h"
#include "esocial/EventIds.h"
#include "esocial/SchemaCheck.h"
#include "esocial/Signature.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kSchemas = QStringLiteral(ESOCIAL_SCHEMA_DIR);

class Signing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kSchemas + "/evtDeslig.xsd"))
            << "the official eSocial schema is missing: " << kSchemas.toStdString();
        ASSERT_TRUE(dir.isValid());
        QString error;
        schema = esocial::EventSchema::load(kSchemas, error);
        ASSERT_TRUE(schema) << error.toStdString();
        esocial::EventIds ids;
        const esocial::ComposedEvent composed = esocial::composeEvent(
            eventcase::inputs(), eventcase::employee(), eventcase::branch(),
            esocial::payrollFacts({eventcase::entry("001", "50", "3000,00", "30"),
                                   eventcase::entry("032", "69", "1200,00"),
                                   eventcase::entry("040", "112.1", "300,00")}),
            {}, ids);
        ASSERT_TRUE(composed.refusals.isEmpty()) << composed.refusals.join("\n").toStdString();
        event = composed.event;
    }

    std::unique_ptr<esocial::SigningCertificate> open(const TestCertificate &made, const QByteArray &password)
    {
        QString refusal;
        auto certificate = esocial::SigningCertificate::open(made.pfxPath, password, refusal);
        EXPECT_TRUE(certificate) << refusal.toStdString();
        return certificate;
    }

    QTemporaryDir dir;
    std::unique_ptr<esocial::EventSchema> schema;
    esocial::S2299 event;
};

TEST_F(Signing, TheSignedEventIsValidAndItsSignatureVerifies)
{
    const TestCertificate made = makeTestCertificate(dir.path(), "a1");
    const auto certificate = open(made, made.password);
    ASSERT_TRUE(certificate);
    EXPECT_EQ(certificate->info().cnpj, "11444777000161");
    EXPECT_EQ(certificate->refusalFor("11444777", QDateTime::currentDateTimeUtc()), "");

    QString error;
    const QByteArray signedXml = esocial::signEvent(esocial::writeUnsigned(event), *certificate, error);
    ASSERT_FALSE(signedXml.isEmpty()) << error.toStdString();
    EXPECT_EQ(schema->validate(signedXml), QStringList());
    EXPECT_TRUE(esocial::verifyEvent(signedXml, made.certificatePem, error)) << error.toStdString();

    const QString text = QString::fromUtf8(signedXml);
    EXPECT_TRUE(text.contains("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">")) << text.toStdString();
    EXPECT_TRUE(
        text.contains("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"));
    EXPECT_TRUE(text.contains("<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"));
    EXPECT_TRUE(text.contains("<Reference URI=\"\">"));
    EXPECT_TRUE(text.contains("<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"));
    EXPECT_TRUE(text.contains("<X509Data><X509Certificate>"));
    EXPECT_TRUE(text.indexOf("</evtDeslig><Signature") > 0);

    // One changed value and the signature no longer holds.
    QByteArray tampered = signedXml;
    tampered.replace("<vrRubr>3000.00</vrRubr>", "<vrRubr>3900.00</vrRubr>");
    ASSERT_NE(tampered, signedXml);
    EXPECT_FALSE(esocial::verifyEvent(tampered, made.certificatePem, error));
}

TEST_F(Signing, TheSchemaJudgesAndNamesElementAndRule)
{
    const QByteArray unsignedXml = esocial::writeUnsigned(event);
    EXPECT_EQ(schema->validate(unsignedXml, true), QStringList());
    const QStringList missing = schema->validate(unsignedXml);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing.first().startsWith("elemento eSocial, linha 1:")) << missing.first().toStdString();

    // A value past the own checks still meets the schema.
    esocial::S2299 wrong = event;
    wrong.cpfTrab = "5299822472";
    const QStringList problems = schema->validate(esocial::writeUnsigned(wrong), true);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().startsWith("elemento cpfTrab, linha 1: Element")) << problems.first().toStdString();
    EXPECT_TRUE(problems.first().contains("pattern")) << problems.first().toStdString();

    QString error;
    EXPECT_FALSE(esocial::EventSchema::load(dir.path(), error));
    EXPECT_EQ(error,
              "a pasta de esquemas do eSocial \"" + QDir::toNativeSeparators(dir.path()) + "\" não tem evtDeslig.xsd");
}

TEST_F(Signing, CertificateRefusals)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QString refusal;
    const TestCertificate made = makeTestCertificate(dir.path(), "a1");
    EXPECT_FALSE(esocial::SigningCertificate::open(made.pfxPath, "errada", refusal));
    EXPECT_EQ(refusal, "a senha do certificado \"" + made.pfxPath + "\" não confere");

    EXPECT_FALSE(esocial::SigningCertificate::open(dir.path() + "/nenhum.pfx", "x", refusal));
    EXPECT_EQ(refusal, "o certificado \"" + dir.path() + "/nenhum.pfx\" não foi encontrado");
    QFile text(dir.path() + "/texto.pfx");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("isto não é um certificado");
    text.close();
    EXPECT_FALSE(esocial::SigningCertificate::open(text.fileName(), "x", refusal));
    EXPECT_EQ(refusal, "o certificado \"" + text.fileName() + "\" não é um arquivo PKCS#12 (.pfx) legível");

    CertificateRequest expired;
    expired.validFromDays = -400;
    expired.validToDays = -2;
    const auto old = open(makeTestCertificate(dir.path(), "vencido", expired), expired.password);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->refusalFor("11444777", now).contains("venceu em"))
        << old->refusalFor("11444777", now).toStdString();

    CertificateRequest other;
    other.cnpj = "12345678000195";
    const auto foreign = open(makeTestCertificate(dir.path(), "outra", other), other.password);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->refusalFor("11444777", now),
              "o certificado \"" + dir.path()
                  + "/outra.pfx\" é do CNPJ 12345678000195, de outra empresa: o "
                    "empregador tem a raiz 11444777");

    // ICP-Brasil keeps the CNPJ in an alternative name.
    CertificateRequest alternative;
    alternative.cnpjInAlternativeName = true;
    const auto icp = open(makeTestCertificate(dir.path(), "icp", alternative), alternative.password);
    ASSERT_TRUE(icp);
    EXPECT_EQ(icp->info().cnpj, "11444777000161");
    EXPECT_EQ(icp->refusalFor("11444777", now), "");

    // An older file, its certificates under RC2-40.
    CertificateRequest legacy;
    legacy.legacy = true;
    const auto older = open(makeTestCertificate(dir.path(), "antigo", legacy), legacy.password);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->info().cnpj, "11444777000161");

    CertificateRequest empty;
    empty.password = "";
    const auto noPassword = open(makeTestCertificate(dir.path(), "semsenha", empty), "");
    EXPECT_TRUE(noPassword);
}

}  // namespace
