#pragma once

#include <QByteArray>
#include <QString>

namespace esocial {

class SigningCertificate;

// The enveloped XML signature of an event: over the whole document
// (reference URI empty), canonical XML 1.0, SHA-256 digest, RSA-SHA256, the
// certificate in KeyInfo/X509Data, as the last child of the root. Returns
// the signed document (UTF-8); an empty result with `error` set when it
// could not be signed.
QByteArray signEvent(const QByteArray &unsignedXml, const SigningCertificate &certificate, QString &error);

// Whether the signature of `signedXml` verifies with the certificate
// `certificatePem` (PEM) and covers the whole document; `error` says why not.
bool verifyEvent(const QByteArray &signedXml, const QByteArray &certificatePem, QString &error);

}  // namespace esocial
