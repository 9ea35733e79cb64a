#include "CaseFromBase.h"

#include "batch/EmployeeCase.h"

namespace cli {

core::Outcome<std::unique_ptr<CaseFromBase>> loadCaseFromBase(Args &reader, Io &io)
{
    auto c = std::make_unique<CaseFromBase>();
    c->employeeCode = reader.option(QStringLiteral("funcionario"));
    const QStringList overrides = reader.options(QStringLiteral("entrada"));
    const bool acceptLoadErrors = reader.flag(QStringLiteral("aceitar-erros-de-carga"));
    openBase(reader, *c);
    const core::Outcome<core::Done> loading = batch::loadEmployeeCase(*c->session, c->employeeCode, c->inputs,
                                                                      c->tables, c->loaded);
    if (loading.refused())
        return loading.why();
    for (const QString &finding : loading.findings())
        io.err << finding << "\n";
    // The window goes on after its message box; a command would go on
    // unseen, with holiday periods or 13th salaries missing from the case.
    if (loading.hasFindings() && !acceptLoadErrors)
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
