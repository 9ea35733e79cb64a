#include "CliBase.h"

#include "shell/BaseSelection.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace cli {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The company folder from --folder, or from --company through the register
// and the alias, as the login window derives it.
QString companyFolder(const shell::Settings &settings, const QString &company, const QString &folder)
{
    if (company.isEmpty() == folder.isEmpty())
        throw UsageError{QStringLiteral("informe --company CODIGO ou --folder PASTA")};
    QString folderText = folder;
    if (!company.isEmpty()) {
        payroll::Table empresas;
        shell::openCompanyRegister(settings, empresas);
        if (!shell::locateCompany(empresas, company))
            fail(QStringLiteral("empresa %1 não está no cadastro de empresas").arg(company));
        folderText = shell::companyFolderText(settings, empresas.text(QStringLiteral("Diretorio")));
    }
    // A local folder given on the command line is taken as the shell gives it.
    const QString local = folderText.startsWith(QLatin1Char('/')) || shell::DriveMap::isDrivePath(folderText)
                              ? folderText
                              : QDir::current().absoluteFilePath(folderText);
    const QString existing = shell::existingFolder(settings, local);
    if (existing.isEmpty())
        fail(QStringLiteral("a pasta da empresa não existe: %1").arg(folderText));
    return existing;
}

}  // namespace

shell::Settings loadSettings(Args &reader)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return shell::Settings::load(shell::Settings::locate(reader.option(QStringLiteral("config")), programFolder),
                                 programFolder);
}

void openBase(Args &reader, CliBase &base)
{
    base.settings = loadSettings(reader);
    const QString company = reader.option(QStringLiteral("company"));
    const QString folder = reader.option(QStringLiteral("folder"));
    const QString branch = reader.option(QStringLiteral("branch"));
    base.folder = companyFolder(base.settings, company, folder);
    const bool branchFound = shell::pointAtBase(base.QFunc, base.QFilial, base.folder, branch);
    if (!branch.isEmpty() && !branchFound)
        fail(QStringLiteral("filial não encontrada: %1").arg(branch));
}

}  // namespace cli
