#include "Commands.h"

#include "shell/BaseSelection.h"
#include "shell/EmployeeList.h"
#include "shell/Settings.h"
#include "termination/CaseLoader.h"
#include "termination/CaseTables.h"
#include "termination/CaseValidation.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace cli {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The company folder from --folder or --company, as the base selection of
// the other commands reads them.
QString chosenFolder(const shell::Settings &settings, const QString &company, const QString &folder)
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
    const QString local = folderText.startsWith(QLatin1Char('/')) || shell::DriveMap::isDrivePath(folderText)
                              ? folderText
                              : QDir::current().absoluteFilePath(folderText);
    const QString existing = shell::existingFolder(settings, local);
    if (existing.isEmpty())
        fail(QStringLiteral("a pasta da empresa não existe: %1").arg(folderText));
    return existing;
}

}  // namespace

// Loads the employee's case as "Selecionar o Funcionario" does, applies the
// overrides and prints what "Validar" writes in the log.
int runValidate(const QStringList &args, Io &io)
{
    Args reader(args);
    const QString code = reader.option(QStringLiteral("employee"));
    const QStringList overrides = reader.options(QStringLiteral("input"));
    const QString programFolder = QCoreApplication::applicationDirPath();
    const shell::Settings settings = shell::Settings::load(
        shell::Settings::locate(reader.option(QStringLiteral("config")), programFolder), programFolder);
    const QString company = reader.option(QStringLiteral("company"));
    const QString folderOption = reader.option(QStringLiteral("folder"));
    const QString branch = reader.option(QStringLiteral("branch"));
    reader.positional(0);
    if (code.isEmpty())
        throw UsageError{QStringLiteral("informe --employee CODFUN")};

    payroll::Query QFilial;
    payroll::Query QFunc;
    const QString folder = chosenFolder(settings, company, folderOption);
    if (!shell::pointAtBase(QFunc, QFilial, folder, branch) && !branch.isEmpty())
        fail(QStringLiteral("filial não encontrada: %1").arg(branch));
    shell::AbrirQueryFuncionario(QFunc, code, QString(), QStringLiteral("NR_CPF"));
    if (QFunc.isEmpty())
        fail(QStringLiteral("funcionário %1 não encontrado (informe o código com os zeros à esquerda)").arg(code));

    termination::CaseInputs inputs;
    termination::CaseTables tables;
    termination::LoadedCase loaded;
    const termination::CaseSource source{termination::Record::current(QFunc, QStringLiteral("CADFUN")),
                                         termination::Record::current(QFilial, QStringLiteral("Filial")), folder,
                                         programFolder};
    const termination::LoadStatus status =
        termination::loadCase(source, inputs, tables, loaded, [&io](const QString &m) { io.err << m << "\n"; });
    if (status != termination::LoadStatus::Loaded)
        return Failure;

    for (const QString &assignment : overrides) {
        const QString problem = inputs.applyAssignment(assignment);
        if (!problem.isEmpty())
            throw UsageError{problem};
    }

    const termination::ValidationResult result = termination::validateCase(inputs, loaded.branch, loaded.shown);
    for (const QString &line : result.log)
        io.out << line << "\n";
    return result.findings.isEmpty() ? Ok : Failure;
}

}  // namespace cli
