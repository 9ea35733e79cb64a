#pragma once

#include "dirf/DirfInputs.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace payroll {
class Dataset;
class Query;
}  // namespace payroll

namespace shell {
struct Settings;
}

namespace dirf {

// Points QResponsavel at the company folder and opens it: every person of
// Responsa, by name. Throws payroll::DatabaseError.
void openResponsibles(payroll::Query &QResponsavel, const QString &companyFolder);
// Makes the person named `nome` the current row; nullopt when there is none.
std::optional<Responsible> chooseResponsible(payroll::Dataset &QResponsavel, const QString &nome);

// The current branch row of QFilial.
Branch branchOf(const payroll::Dataset &QFilial);
// Filial of the values table: CODIGO as a number (0 when it is none).
int branchNumber(const Branch &branch);

// The bytes of a regular file of at most `maxBytes`; empty with `error` set
// for anything else (a folder, a device or a FIFO is refused before it is
// opened: reading one could wait or never end).
QByteArray readRegularFile(const QString &path, qint64 maxBytes, QString *error);

// The path of this machine for the text of eArq: a Windows path goes through
// the drive map of the settings, a relative one is taken from the current
// folder. Empty, with `error` set, when the drive is not mapped.
QString outputPath(const shell::Settings &settings, const QString &eArq, QString *error);

}  // namespace dirf
