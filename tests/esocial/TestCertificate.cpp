#include "TestCertificate.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace {

EVP_PKEY *sharedKey()
{
    // Freed at exit so that the sanitizer tree sees nothing left.
    static struct Key {
        EVP_PKEY *key = EVP_RSA_gen(2048);
        ~Key() { EVP_PKEY_free(key); }
    } key;
    if (!key.key)
        throw std::runtime_error("no RSA key");
    return key.key;
}

QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

void addCnpjAlternativeName(X509 *cert, const QString &cnpj)
{
    GENERAL_NAMES *names = GENERAL_NAMES_new();
    GENERAL_NAME *name = GENERAL_NAME_new();
    OTHERNAME *other = OTHERNAME_new();
    ASN1_OBJECT_free(other->type_id);
    other->type_id = OBJ_txt2obj("2.16.76.1.3.3", 1);
    ASN1_TYPE_free(other->value);
    other->value = ASN1_TYPE_new();
    ASN1_OCTET_STRING *digits = ASN1_OCTET_STRING_new();
    const QByteArray bytes = cnpj.toLatin1();
    ASN1_OCTET_STRING_set(digits, reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()));
    ASN1_TYPE_set(other->value, V_ASN1_OCTET_STRING, digits);
    GENERAL_NAME_set0_value(name, GEN_OTHERNAME, other);
    sk_GENERAL_NAME_push(names, name);
    X509_add1_ext_i2d(cert, NID_subject_alt_name, names, 0, X509V3_ADD_DEFAULT);
    GENERAL_NAMES_free(names);
}

}  // namespace

TestCertificate makeTestCertificate(const QString &folder, const QString &name, const CertificateRequest &wanted)
{
    EVP_PKEY *key = sharedKey();
    X509 *cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), long(wanted.validFromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), long(wanted.validToDays) * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME *subject = X509_get_subject_name(cert);
    const QByteArray commonName = wanted.cnpjInAlternativeName
        ? QByteArray("EMPRESA DE TESTE LTDA")
        : QByteArray("EMPRESA DE TESTE LTDA:") + wanted.cnpj.toLatin1();
    X509_NAME_add_entry_by_txt(subject, "C", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>(commonName.constData()), -1, -1, 0);
    X509_set_issuer_name(cert, subject);
    if (wanted.cnpjInAlternativeName)
        addCnpjAlternativeName(cert, wanted.cnpj);
    X509_sign(cert, key, EVP_sha256());

    TestCertificate made;
    made.password = wanted.password;
    made.pfxPath = QDir(folder).filePath(name + ".pfx");
    if (wanted.legacy) {
        BIO *pems = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(pems, key, nullptr, nullptr, 0, nullptr, nullptr);
        PEM_write_bio_X509(pems, cert);
        const QString pemPath = QDir(folder).filePath(name + ".pem");
        QFile pem(pemPath);
        if (!pem.open(QIODevice::WriteOnly) || pem.write(bioBytes(pems)) < 0)
            throw std::runtime_error("cannot write the test key");
        pem.close();
        BIO_free(pems);
        QProcess openssl;
        openssl.start("openssl",
                      {"pkcs12", "-export", "-legacy", "-in", pemPath, "-out", made.pfxPath, "-passout",
                       "pass:" + QString::fromLatin1(wanted.password)});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            throw std::runtime_error("the openssl program did not write the legacy certificate");
        QFile::remove(pemPath);
    }
    PKCS12 *p12 = PKCS12_create(wanted.password.constData(), "teste", key, cert, nullptr, 0, 0, 0, 0, 0);
    BIO *pfx = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(pfx, p12);
    QFile file(made.pfxPath);
    if (!wanted.legacy && (!file.open(QIODevice::WriteOnly) || file.write(bioBytes(pfx)) < 0))
        throw std::runtime_error("cannot write the test certificate");
    BIO *pem = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(pem, cert);
    made.certificatePem = bioBytes(pem);
    BIO_free(pem);
    BIO_free(pfx);
    PKCS12_free(p12);
    X509_free(cert);
    return made;
}
