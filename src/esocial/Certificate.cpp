#include "Certificate.h"

#include "Signature.h"
#include "XmlSecLibrary.h"

#include "core/DateText.h"
#include "core/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509v3.h>

#include <xmlsec/app.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keys.h>

#include <ctime>

namespace esocial {

struct SigningCertificate::Key {
    xmlSecKeyPtr key = nullptr;
    ~Key()
    {
        if (key)
            xmlSecKeyDestroy(key);
    }
};

namespace {

// ICP-Brasil: the CNPJ of the company in the certificate's alternative names.
constexpr char kCnpjOid[] = "2.16.76.1.3.3";

template <typename T, void (*Free)(T *)>
struct Owned {
    T *p = nullptr;
    ~Owned()
    {
        if (p)
            Free(p);
    }
};

void freeCertificates(STACK_OF(X509) * list)
{
    sk_X509_pop_free(list, X509_free);
}

void freeNames(GENERAL_NAMES *names)
{
    GENERAL_NAMES_free(names);
}

QString digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

QString asn1Text(const ASN1_STRING *s)
{
    unsigned char *utf8 = nullptr;
    const int size = ASN1_STRING_to_UTF8(&utf8, s);
    if (size < 0)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(utf8), size);
    OPENSSL_free(utf8);
    return text;
}

QString commonName(X509 *cert)
{
    X509_NAME *subject = X509_get_subject_name(cert);
    const int at = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
    if (at < 0)
        return QString();
    return asn1Text(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, at)));
}

// The CNPJ of an e-CNPJ: the alternative name of ICP-Brasil, else the digits
// after the last ":" of the common name ("EMPRESA LTDA:12345678000195").
QString cnpjOf(X509 *cert, const QString &name)
{
    Owned<GENERAL_NAMES, freeNames> names{
        static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr))};
    Owned<ASN1_OBJECT, ASN1_OBJECT_free> wanted{OBJ_txt2obj(kCnpjOid, 1)};
    for (int i = 0; names.p && i < sk_GENERAL_NAME_num(names.p); ++i) {
        const GENERAL_NAME *gn = sk_GENERAL_NAME_value(names.p, i);
        if (gn->type != GEN_OTHERNAME || OBJ_cmp(gn->d.otherName->type_id, wanted.p) != 0)
            continue;
        const ASN1_TYPE *value = gn->d.otherName->value;
        if (value->type == V_ASN1_OCTET_STRING || value->type == V_ASN1_PRINTABLESTRING
            || value->type == V_ASN1_UTF8STRING || value->type == V_ASN1_IA5STRING) {
            const ASN1_STRING *s = value->value.asn1_string;
            const QString digits = digitsOnly(
                QString::fromLatin1(reinterpret_cast<const char *>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s)));
            if (digits.size() == 14)
                return digits;
        }
    }
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    const QString tail = colon < 0 ? QString() : name.mid(colon + 1).trimmed();
    return tail.size() == 14 && digitsOnly(tail) == tail ? tail : QString();
}

QDateTime timeOf(const ASN1_TIME *time)
{
    std::tm tm{};
    if (!time || ASN1_TIME_to_tm(time, &tm) != 1)
        return QDateTime();
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     Qt::UTC);
}

// Older A1 files protect the certificates with RC2 or 3DES, which OpenSSL 3
// reads only through its legacy provider. Loaded once, when such a file is
// met, for the rest of the process; unloaded at its end, before OpenSSL's
// own clean-up.
void loadLegacyProviders()
{
    static struct Providers {
        OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER *standard = OSSL_PROVIDER_load(nullptr, "default");
        ~Providers()
        {
            if (legacy)
                OSSL_PROVIDER_unload(legacy);
            if (standard)
                OSSL_PROVIDER_unload(standard);
        }
    } providers;
}

bool macMatches(PKCS12 *p12, const QByteArray &password)
{
    if (!PKCS12_mac_present(p12))
        return true;
    if (PKCS12_verify_mac(p12, password.constData(), int(password.size())) == 1)
        return true;
    // An empty password may have been stored as none at all.
    return password.isEmpty() && PKCS12_verify_mac(p12, nullptr, 0) == 1;
}

}  // namespace

std::unique_ptr<SigningCertificate> SigningCertificate::open(const QString &pfxPath, const QByteArray &password,
                                                             QString &refusal)
{
    const QString shown = QDir::toNativeSeparators(pfxPath);
    const core::FileKind kind = core::fileKind(pfxPath);
    if (kind == core::FileKind::Missing) {
        refusal = QStringLiteral("o certificado \"%1\" não foi encontrado").arg(shown);
        return nullptr;
    }
    if (kind != core::FileKind::Regular) {
        refusal
            = QStringLiteral("o certificado \"%1\" é %2, não um arquivo comum").arg(shown, core::fileKindText(kind));
        return nullptr;
    }
    QFile file(pfxPath);
    if (QFileInfo(pfxPath).size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        refusal = QStringLiteral("o certificado \"%1\" não pôde ser lido").arg(shown);
        return nullptr;
    }
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    const QString notPkcs12 = QStringLiteral("o certificado \"%1\" não é um arquivo PKCS#12 (.pfx) legível").arg(shown);

    const unsigned char *cursor = reinterpret_cast<const unsigned char *>(bytes.constData());
    Owned<PKCS12, PKCS12_free> p12{d2i_PKCS12(nullptr, &cursor, long(bytes.size()))};
    if (!p12.p || bytes.size() > kMaxFileSize) {
        ERR_clear_error();
        refusal = notPkcs12;
        return nullptr;
    }
    if (!macMatches(p12.p, password)) {
        ERR_clear_error();
        refusal = QStringLiteral("a senha do certificado \"%1\" não confere").arg(shown);
        return nullptr;
    }
    Owned<EVP_PKEY, EVP_PKEY_free> key;
    Owned<X509, X509_free> cert;
    Owned<STACK_OF(X509), freeCertificates> chain;
    if (PKCS12_parse(p12.p, password.constData(), &key.p, &cert.p, &chain.p) != 1) {
        ERR_clear_error();
        loadLegacyProviders();
        if (PKCS12_parse(p12.p, password.constData(), &key.p, &cert.p, &chain.p) != 1) {
            ERR_clear_error();
            refusal = notPkcs12;
            return nullptr;
        }
    }
    if (!key.p || !cert.p) {
        refusal = QStringLiteral("o certificado \"%1\" não traz a chave privada e o certificado").arg(shown);
        return nullptr;
    }

    std::unique_ptr<SigningCertificate> result(new SigningCertificate);
    result->m_path = pfxPath;
    result->m_info.subject = commonName(cert.p);
    result->m_info.cnpj = cnpjOf(cert.p, result->m_info.subject);
    result->m_info.notBefore = timeOf(X509_get0_notBefore(cert.p));
    result->m_info.notAfter = timeOf(X509_get0_notAfter(cert.p));

    if (!ensureXmlSec()) {
        refusal = lastXmlSecError();
        return nullptr;
    }
    result->m_key = std::make_unique<Key>();
    result->m_key->key = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte *>(bytes.constData()),
                                                      static_cast<xmlSecSize>(bytes.size()), xmlSecKeyDataFormatPkcs12,
                                                      password.constData(), nullptr, nullptr);
    ERR_clear_error();
    if (!result->m_key->key) {
        refusal = notPkcs12 + QStringLiteral(": ") + lastXmlSecError();
        return nullptr;
    }
    return result;
}

SigningCertificate::~SigningCertificate() = default;

void *SigningCertificate::xmlSecKey() const
{
    return m_key ? m_key->key : nullptr;
}

QString SigningCertificate::refusalFor(const QString &cnpjRoot, const QDateTime &now) const
{
    const QString shown = QDir::toNativeSeparators(m_path);
    if (m_info.notAfter.isValid() && now > m_info.notAfter)
        return QStringLiteral("o certificado \"%1\" venceu em %2; renove-o antes de assinar")
            .arg(shown, core::formatDate(m_info.notAfter.toLocalTime().date()));
    if (m_info.notBefore.isValid() && now < m_info.notBefore)
        return QStringLiteral("o certificado \"%1\" só vale a partir de %2")
            .arg(shown, core::formatDate(m_info.notBefore.toLocalTime().date()));
    if (m_info.cnpj.isEmpty())
        return QStringLiteral("o certificado \"%1\" (%2) não traz CNPJ: não é um e-CNPJ").arg(shown, m_info.subject);
    if (m_info.cnpj.left(8) != cnpjRoot)
        return QStringLiteral("o certificado \"%1\" é do CNPJ %2, de outra empresa: o empregador tem a raiz %3")
            .arg(shown, m_info.cnpj, cnpjRoot);
    return QString();
}

QByteArray SigningCertificate::sign(const QByteArray &unsignedXml, QString &error) const
{
    return signEvent(unsignedXml, *this, error);
}

}  // namespace esocial
