#pragma once

#include "EventSigner.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

namespace esocial {

// What the signer's certificate says about itself.
struct CertificateInfo {
    QString subject;  // the common name
    QString cnpj;     // 14 digits (ICP-Brasil e-CNPJ), empty when it carries none
    QDateTime notBefore;
    QDateTime notAfter;  // UTC
};

// The ICP-Brasil A1 certificate of the company: a PKCS#12 file (.pfx) and
// its password, opened to sign events. The key stays in memory only.
class SigningCertificate : public EventSigner {
public:
    // The largest certificate file read.
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    // Opens `pfxPath` with `password`; nullptr with `refusal` set (in
    // Portuguese, naming the file) when the file is missing or not a
    // PKCS#12 file, or the password is wrong.
    static std::unique_ptr<SigningCertificate> open(const QString &pfxPath, const QByteArray &password,
                                                    QString &refusal);
    ~SigningCertificate() override;

    const CertificateInfo &info() const { return m_info; }
    const QString &path() const { return m_path; }

    // Why it must not sign for the employer of CNPJ root `cnpjRoot` at
    // `now`: expired or not yet valid, no CNPJ, or another company's root.
    // Empty when it may.
    QString refusalFor(const QString &cnpjRoot, const QDateTime &now) const override;

    // The enveloped signature over the whole event (signEvent).
    QByteArray sign(const QByteArray &unsignedXml, QString &error) const override;

    // The xmlsec key (private key and certificate), owned here.
    void *xmlSecKey() const;

private:
    SigningCertificate() = default;
    struct Key;
    std::unique_ptr<Key> m_key;
    QString m_path;
    CertificateInfo m_info;
};

}  // namespace esocial
