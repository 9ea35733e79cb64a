#pragma once

#include "shell/Session.h"
#include "termination/CaseInputs.h"
#include "termination/CaseLoader.h"
#include "termination/CaseTables.h"

#include <QString>

namespace batch {

// One employee's case loaded on the session's base, as "   Selecionar o
// Funcionario >>" loads it in the window: QFunc is moved to the employee.
// Returns the loading's status; a refusal went to `report`. An employee
// missing from CADFUN throws std::runtime_error with the reason.
termination::LoadStatus loadEmployeeCase(shell::Session &session, const QString &employeeCode,
                                         termination::CaseInputs &inputs, termination::CaseTables &tables,
                                         termination::LoadedCase &loaded, const termination::ErrorReporter &report);

}  // namespace batch
