#pragma once

#include "CliBase.h"
#include "CliCommand.h"

#include "payroll/Dataset.h"
#include "shell/Settings.h"
#include "termination/CaseInputs.h"
#include "termination/CaseLoader.h"
#include "termination/CaseTables.h"

#include <QString>

#include <memory>

namespace cli {

// A termination case loaded for a command, as "   Selecionar o Funcionario >>"
// loads it in the window: base and branch chosen from the options, the
// employee's case loaded and the --input overrides applied.
struct CaseFromBase : CliBase {
    QString employeeCode;  // CODFUN as given
    termination::CaseInputs inputs;
    termination::CaseTables tables;
    termination::LoadedCase loaded;
};

// Reads --employee, --input (repeatable), --company/--folder, --branch,
// --config and the flag --aceitar-erros-de-carga from `reader` and loads
// the case: the loading's outcome, its findings (holiday or 13th entries
// unreadable) already on io.err. Bad options or overrides are UsageErrors;
// a missing base throws std::runtime_error with the reason, and so does a
// loading error unless the flag accepts it.
core::Outcome<std::unique_ptr<CaseFromBase>> loadCaseFromBase(Args &reader, Io &io);

}  // namespace cli
