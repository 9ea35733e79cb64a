#include "CliBase.h"

#include "core/SystemFiles.h"
#include "dirf/DirfInputs.h"
#include "shell/BaseSelection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace cli {

namespace {

// The company folder from --pasta, or from --empresa through the register
// and the alias, as the login window derives it (the declaration of the
// options makes sure exactly one is given).
QString companyFolder(const shell::Settings &settings, const QString &company, const QString &folder)
{
    QString folderText = folder;
    if (!company.isEmpty()) {
        payroll::Table empresas;
        shell::openCompanyRegister(settings, empresas);
        if (!shell::locateCompany(empresas, company))
            fail(QStringLiteral("empresa %1 não está no cadastro de empresas").arg(company));
        folderText = shell::companyFolderText(settings, empresas.text(QStringLiteral("Diretorio")));
    }
    // A folder given on the command line is taken as the shell gives it,
    // relative to the current folder. One derived from the register goes
    // through the window's own check alone, which refuses a relative one.
    const bool relative = !QDir::isAbsolutePath(folderText) && !shell::DriveMap::isDrivePath(folderText);
    if (relative && !folder.isEmpty())
        folderText = QDir::current().absoluteFilePath(folderText);
    const QString existing = shell::existingFolder(settings, folderText);
    if (existing.isEmpty() && relative && !company.isEmpty())
        fail(QStringLiteral("a pasta da empresa %1 não é um caminho completo: confira PATH em [Folha] de %2")
                 .arg(folderText, settings.iniFile));
    if (existing.isEmpty())
        fail(QStringLiteral("a pasta da empresa não existe: %1").arg(folderText));
    return existing;
}

}  // namespace

shell::Settings loadSettings(Args &reader)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    shell::Settings settings = shell::Settings::load(
        shell::Settings::locate(reader.option(QStringLiteral("configuracao")), programFolder), programFolder);
    // A missing file still lets --folder work; one that is there and was
    // not read is a mistake to report, whatever the command needs.
    if (settings.refused)
        fail(settings.problem);
    return settings;
}

void openBase(Args &reader, CliBase &base)
{
    base.session = std::make_unique<shell::Session>(loadSettings(reader));
    const QString company = reader.option(QStringLiteral("empresa"));
    const QString folder = reader.option(QStringLiteral("pasta"));
    const QString branch = reader.option(QStringLiteral("filial"));
    base.folder = companyFolder(base.settings(), company, folder);
    const bool branchFound = base.session->chooseBase(base.folder, branch);
    if (!branch.isEmpty() && !branchFound)
        fail(QStringLiteral("filial não encontrada: %1").arg(branch));
    // As the window does after the login: the commands read them there.
    // A copy that failed says why: the jobs would only find the table missing.
    if (const QString problem = base.session->installReferenceTables(); !problem.isEmpty())
        fail(problem);
}

void printRow(Io &io, const QStringList &cells)
{
    QStringList clean;
    for (QString text : cells) {
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        clean << text;
    }
    io.out << clean.join(QLatin1Char('\t')) << "\n";
}

int yearOption(Args &reader, const QString &name, int fallback)
{
    const QString text = reader.option(name);
    if (text.isEmpty()) {
        if (fallback > 0)
            return fallback;
        throw UsageError{QStringLiteral("informe %1 ANO").arg(Args::spelled(name))};
    }
    const std::optional<int> year = dirf::parseYear(text);
    if (!year)
        throw UsageError{QStringLiteral("%1: %2").arg(Args::spelled(name), dirf::notAYearMessage(text))};
    return *year;
}

QDir outputFolder(const QString &given, const QString &option)
{
    const QDir out(QFileInfo(given).absoluteFilePath());
    const core::FileKind kind = core::fileKind(out.path());
    if (kind != core::FileKind::Missing && kind != core::FileKind::Directory)
        fail(QStringLiteral("%1 %2 não é uma pasta: é %3").arg(option, out.path(), core::fileKindText(kind)));
    core::clearSystemError();
    if (!QDir().mkpath(out.path())) {
        const int error = core::lastSystemError();
        fail(QStringLiteral("não foi possível criar a pasta %1: %2")
                 .arg(out.path(),
                      error ? core::systemErrorText(error) : QStringLiteral("o sistema não informou o motivo")));
    }
    return out;
}

}  // namespace cli
