#include "CaseFromBase.h"
#include "Commands.h"

#include "termination/CaseValidation.h"

namespace cli {

// Loads the employee's case as "Selecionar o Funcionario" does, applies the
// overrides and prints what "Validar" writes in the log.
int runValidate(Args &reader, Io &io)
{
    core::Outcome<std::unique_ptr<CaseFromBase>> loading = loadCaseFromBase(reader, io);
    reader.positional(0);
    if (loading.refused())
        return exitCode(io, loading);
    const std::unique_ptr<CaseFromBase> &c = loading.value();

    const termination::ValidationResult result = termination::validateCase(c->inputs, c->loaded.branch,
                                                                           c->loaded.shown);
    for (const QString &line : result.log)
        io.out << line << "\n";
    return result.findings.isEmpty() ? Ok : Findings;
}

}  // namespace cli
