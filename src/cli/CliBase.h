#pragma once

#include "CliCommand.h"

#include "payroll/Dataset.h"
#include "shell/Session.h"
#include "shell/Settings.h"

#include <QDir>
#include <QString>

#include <memory>

namespace cli {

// A company base opened from the command line through the window's own
// session: QFilial and QFunc pointed at the company folder, QFilial on the
// chosen branch.
struct CliBase {
    std::unique_ptr<shell::Session> session;
    QString folder;  // the company folder, resolved

    const shell::Settings &settings() const { return session->settings(); }
    payroll::Query &QFilial() { return session->QFilial(); }
    payroll::Query &QFunc() { return session->QFunc(); }
};

// Reads --config (or QUIRAVO_CONFIG, or quiravo.ini beside the program).
// A file that is there but is refused (not a regular file, too large,
// unreadable) throws std::runtime_error with the reason.
shell::Settings loadSettings(Args &reader);

// Reads --config, --company CODE or --folder DIR, and --branch NAME, and
// opens the base; copies the shipped reference tables into a company folder
// that lacks them, as the window does after its login. A company or folder
// that cannot be found (a folder derived from the register must be a full
// path, as in the window), or an unknown branch, throws std::runtime_error
// with the reason; giving neither or both of --company and --folder is a
// UsageError.
void openBase(Args &reader, CliBase &base);

// The year of option `name` (`fallback` when it is absent and positive);
// a missing or malformed year is a UsageError naming the option.
int yearOption(Args &reader, const QString &name, int fallback);

// The folder of an output option (`option` as typed, for messages),
// created with its parents when missing. Something there that is no
// folder, or a folder that cannot be made, throws std::runtime_error.
QDir outputFolder(const QString &given, const QString &option);

// One line of tab-separated output; tabs and line breaks inside a value
// become blanks.
void printRow(Io &io, const QStringList &cells);

}  // namespace cli
