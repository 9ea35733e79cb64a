#pragma once

#include "Settings.h"

#include "payroll/Dataset.h"

#include <QString>
#include <QStringList>

namespace shell {

// Choosing a company base and a branch: the one place the main window's
// login and quiravo-cli share.

// Where the payroll keeps its company register (a Windows text).
inline constexpr char kRegisterFolder[] = "c:\\arquivos de programas\\lumera";
inline constexpr char kRegisterTable[] = "empresaFolha.DB";

// The company folder as the payroll derives it: characters 6 to 8 of the
// alias's path line (its drive root, "C:\"), then `Diretorio` as stored.
// Nothing is added, trimmed or normalised; a short line gives what it has.
QString deriveCompanyFolder(const QString &aliasPathLine, const QString &diretorio);
QString companyFolderText(const Settings &settings, const QString &diretorio);

// The real folder for a folder text (Windows or local), when it exists;
// empty otherwise.
QString existingFolder(const Settings &settings, const QString &folderText);

// Opens the company register (tbEmpresaFolha). Throws payroll::DatabaseError
// with a message that says why when the register cannot be reached.
void openCompanyRegister(const Settings &settings, payroll::Table &register_);

// Finds a company by code in an open register (cursor moved to it).
bool locateCompany(payroll::Table &register_, const QString &codigo);

// Closes QFilial, points it at `folder` and opens the branch list.
void openBranches(payroll::Query &qFilial, const QString &folder);
QStringList branchNames(payroll::Query &qFilial);  // NOME of every row, table order; cursor to the first row

// Moves QFilial to the first branch named `name`; stays where it is when
// none is (returns false).
bool positionBranch(payroll::Query &qFilial, const QString &name);

// Login: points QFunc (closed) and QFilial (reopened) at `folder` and
// positions the branch; false when no branch has that name (QFilial then
// stays on its first row).
bool pointAtBase(payroll::Query &qFunc, payroll::Query &qFilial, const QString &folder, const QString &branchName);

}  // namespace shell
