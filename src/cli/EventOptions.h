#pragma once

#include "CliCommand.h"

#include "esocial/EventBuilder.h"
#include "esocial/EventSigner.h"
#include "esocial/SchemaCheck.h"
#include "shell/Settings.h"

#include <memory>

namespace cli {

// How a command makes its eSocial events: the settings of [eSocial] with
// --ambiente over them, the certificate that signs (none with
// --sem-assinatura) and the schema they are validated against first.
struct EventOptions {
    esocial::EventSettings settings;
    std::unique_ptr<esocial::EventSigner> signer;
    std::unique_ptr<esocial::EventSchema> schema;
};

// Reads --ambiente, --certificado, --senha-arquivo and --sem-assinatura. The
// certificate is --certificado or the settings' one; its password comes from
// --senha-arquivo, else the environment variable, else a prompt on the
// terminal, never from the command line. --sem-assinatura with a certificate
// or a password file, or an --ambiente other than 1 or 2, is a UsageError.
// No certificate, no password, a certificate that does not open, or a schema
// folder that cannot be read throws std::runtime_error with the reason.
// Without a certificate the event is unsigned, which goes to io.err.
EventOptions readEventOptions(Args &reader, const shell::Settings &settings, Io &io);

}  // namespace cli
