#pragma once

// Throw-away A1 certificates made with OpenSSL while the tests run: an RSA
// key, a self-signed certificate with the company's CNPJ as ICP-Brasil
// writes it, and the PKCS#12 file an office would have. No key is ever
// kept in the source tree.

#include <QByteArray>
#include <QString>

struct CertificateRequest {
    QString cnpj = QStringLiteral("11444777000161");
    int validFromDays = -1;  // days from now
    int validToDays = 365;
    QByteArray password = "senha-de-teste";
    bool cnpjInAlternativeName = false;  // else in the common name, after ":"
    // Written by the openssl program with RC2-40 and 3DES, as older A1 files
    // are (OpenSSL 3 reads them only through its legacy provider).
    bool legacy = false;
};

struct TestCertificate {
    QString pfxPath;
    QByteArray certificatePem;
    QByteArray password;
};

// Writes `<folder>/<name>.pfx`; the key is made once per test program.
TestCertificate makeTestCertificate(const QString &folder, const QString &name, const CertificateRequest &wanted = {});
