#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace esocial {

// The environment variable that may hold the certificate's password (it is
// never taken on the command line).
inline constexpr char kPasswordVariable[] = "QUIRAVO_SENHA_CERTIFICADO";

// What signs an event: the company's certificate (SigningCertificate).
// Composing and checking events needs no signing library; only what signs
// links xmlsec and OpenSSL.
class EventSigner {
public:
    virtual ~EventSigner() = default;

    // Why it must not sign for the employer of CNPJ root `cnpjRoot` at
    // `now`; empty when it may.
    virtual QString refusalFor(const QString &cnpjRoot, const QDateTime &now) const = 0;

    // The signed document; empty, with `error` set, when it could not be signed.
    virtual QByteArray sign(const QByteArray &unsignedXml, QString &error) const = 0;
};

}  // namespace esocial
