#pragma once

#include "CliCommand.h"

namespace cli {

// The whole of quiravo-cli after the program name: the command, its
// options checked against its declaration, --help, and the exit code.
// Usage errors, failures and unexpected errors end as messages on `io.err`
// with their exit codes; nothing escapes.
int run(const QStringList &args, Io &io);

// Whether these arguments make the command draw pages (measuring text
// needs the GUI side of Qt); only an option declared as drawing counts.
bool drawsPages(const QStringList &args);

// Whether they make it draw pages or sign events: what quiravo-cli hands to
// quiravo-cli-completo.
bool needsCompleteProgram(const QStringList &args);

}  // namespace cli
