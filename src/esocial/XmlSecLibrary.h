#pragma once

#include <QString>

namespace esocial {

// Initialises libxml2, xmlsec and its OpenSSL side once for the process
// (they stay until it ends). Their error reports are kept, not printed:
// lastXmlSecError() gives the last one and forgets it. False, with the
// reason in lastXmlSecError(), when xmlsec cannot start.
bool ensureXmlSec();
QString lastXmlSecError();

}  // namespace esocial
