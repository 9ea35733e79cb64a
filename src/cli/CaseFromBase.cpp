#include "CaseFromBase.h"

#include "shell/BaseSelection.h"
#include "shell/EmployeeList.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

namespace cli {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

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
    const QString local = folderText.startsWith(QLatin1Char('/')) || shell::DriveMap::isDrivePath(folderText)
                              ? folderText
                              : QDir::current().absoluteFilePath(folderText);
    const QString existing = shell::existingFolder(settings, local);
    if (existing.isEmpty())
        fail(QStringLiteral("a pasta da empresa não existe: %1").arg(folderText));
    return existing;
}

}  // namespace

std::unique_ptr<CaseFromBase> loadCaseFromBase(Args &reader, Io &io)
{
    auto c = std::make_unique<CaseFromBase>();
    c->employeeCode = reader.option(QStringLiteral("employee"));
    const QStringList overrides = reader.options(QStringLiteral("input"));
    const QString programFolder = QCoreApplication::applicationDirPath();
    c->settings = shell::Settings::load(shell::Settings::locate(reader.option(QStringLiteral("config")), programFolder),
                                        programFolder);
    const QString company = reader.option(QStringLiteral("company"));
    const QString folderOption = reader.option(QStringLiteral("folder"));
    const QString branch = reader.option(QStringLiteral("branch"));
    if (c->employeeCode.isEmpty())
        throw UsageError{QStringLiteral("informe --employee CODFUN")};

    c->folder = companyFolder(c->settings, company, folderOption);
    if (!shell::pointAtBase(c->QFunc, c->QFilial, c->folder, branch) && !branch.isEmpty())
        fail(QStringLiteral("filial não encontrada: %1").arg(branch));
    shell::AbrirQueryFuncionario(c->QFunc, c->employeeCode, QString(), QStringLiteral("NR_CPF"));
    if (c->QFunc.isEmpty())
        fail(QStringLiteral("funcionário %1 não encontrado (informe o código com os zeros à esquerda)")
                 .arg(c->employeeCode));

    const termination::CaseSource source{termination::Record::current(c->QFunc, QStringLiteral("CADFUN")),
                                         termination::Record::current(c->QFilial, QStringLiteral("Filial")),
                                         c->folder, programFolder};
    const termination::LoadStatus status = termination::loadCase(
        source, c->inputs, c->tables, c->loaded, [&io](const QString &m) { io.err << m << "\n"; });
    if (status != termination::LoadStatus::Loaded)
        return nullptr;

    for (const QString &assignment : overrides) {
        const QString problem = c->inputs.applyAssignment(assignment);
        if (!problem.isEmpty())
            throw UsageError{problem};
    }
    return c;
}

}  // namespace cli
