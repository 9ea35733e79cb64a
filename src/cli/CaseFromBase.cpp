#include "CaseFromBase.h"

#include "shell/EmployeeList.h"

#include <stdexcept>

namespace cli {

termination::LoadStatus loadEmployeeCase(CliBase &base, const QString &employeeCode, termination::CaseInputs &inputs,
                                         termination::CaseTables &tables, termination::LoadedCase &loaded,
                                         const termination::ErrorReporter &report)
{
    shell::AbrirQueryFuncionario(base.QFunc(), employeeCode, QString(), QStringLiteral("NR_CPF"));
    if (base.QFunc().isEmpty())
        fail(QStringLiteral("funcionário %1 não encontrado (informe o código com os zeros à esquerda)")
                 .arg(employeeCode));
    const termination::CaseSource source{termination::Record::current(base.QFunc(), QStringLiteral("CADFUN")),
                                         termination::Record::current(base.QFilial(), QStringLiteral("Filial")),
                                         base.folder, base.settings().programFolder};
    return termination::loadCase(source, inputs, tables, loaded, report);
}

std::unique_ptr<CaseFromBase> loadCaseFromBase(Args &reader, Io &io)
{
    auto c = std::make_unique<CaseFromBase>();
    c->employeeCode = reader.option(QStringLiteral("funcionario"));
    const QStringList overrides = reader.options(QStringLiteral("entrada"));
    const bool acceptLoadErrors = reader.flag(QStringLiteral("aceitar-erros-de-carga"));
    openBase(reader, *c);
    const termination::LoadStatus status = loadEmployeeCase(*c, c->employeeCode, c->inputs, c->tables, c->loaded,
                                                            [&io](const QString &m) { io.err << m << "\n"; });
    if (status != termination::LoadStatus::Loaded)
        return nullptr;
    // The window goes on after its message box; a command would go on
    // unseen, with holiday periods or 13th salaries missing from the case.
    if (!c->loaded.loadErrors.isEmpty() && !acceptLoadErrors)
        fail(QStringLiteral("a carga do caso teve erros (acima): férias ou 13º salários podem faltar; nada foi feito "
                            "(--aceitar-erros-de-carga segue assim mesmo)"));

    for (const QString &assignment : overrides) {
        const QString problem = c->inputs.applyAssignment(assignment);
        if (!problem.isEmpty())
            throw UsageError{problem};
    }
    return c;
}

}  // namespace cli
