#include "XmlSecLibrary.h"

#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <libxml/parser.h>

#include <mutex>

namespace esocial {

namespace {

thread_local QString g_lastError;

void keepError(const char *, int, const char *func, const char *errorObject, const char *errorSubject, int reason,
               const char *msg)
{
    g_lastError = QStringLiteral("%1 %2 %3: %4 (%5)")
                      .arg(QString::fromUtf8(func ? func : ""), QString::fromUtf8(errorObject ? errorObject : ""),
                           QString::fromUtf8(errorSubject ? errorSubject : ""), QString::fromUtf8(msg ? msg : ""))
                      .arg(reason)
                      .simplified();
}

bool start()
{
    xmlInitParser();
    if (xmlSecInit() < 0)
        return false;
    if (xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
        return false;
    xmlSecErrorsSetCallback(keepError);
    // The signature written as compactly as the event: no line breaks
    // between its elements nor inside its base64 values (xmlsec wants a
    // line size; none of them comes near this one).
    xmlSecSetDefaultLineFeed(BAD_CAST "");
    xmlSecBase64SetDefaultLineSize(1 << 20);
    return true;
}

}  // namespace

bool ensureXmlSec()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = start(); });
    if (!started && g_lastError.isEmpty())
        g_lastError = QStringLiteral("a biblioteca de assinatura (xmlsec) não iniciou");
    return started;
}

QString lastXmlSecError()
{
    QString error;
    std::swap(error, g_lastError);
    return error;
}

}  // namespace esocial
