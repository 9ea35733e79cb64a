#include "CaseFromBase.h"
#include "Commands.h"

#include "termination/CaseValidation.h"

namespace cli {

// Loads the employee's case as "Selecionar o Funcionario" does, applies the
// overrides and prints what "Validar" writes in the log.
int runValidate(Args &reader, Io &io)
{
    std::unique_ptr<CaseFromBase> c = loadCaseFromBase(reader, io);
    reader.positional(0);
    if (!c)
        return Failure;

    const termination::ValidationResult result = termination::validateCase(c->inputs, c->loaded.branch,
                                                                           c->loaded.shown);
    for (const QString &line : result.log)
        io.out << line << "\n";
    return result.findings.isEmpty() ? Ok : Findings;
}

}  // namespace cli
