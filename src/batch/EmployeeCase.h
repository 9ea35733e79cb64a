#pragma once

#include "shell/Session.h"
#include "termination/CaseInputs.h"
#include "termination/CaseLoader.h"
#include "termination/CaseTables.h"

#include <QString>

namespace batch {

// One employee's case loaded on the session's base, as "   Selecionar o
// Funcionario >>" loads it in the window: QFunc is moved to the employee.
// The loading's outcome (termination::loadCase); an employee missing from
// CADFUN, or a base that cannot be read, is refused with the reason.
core::Outcome<core::Done> loadEmployeeCase(shell::Session &session, const QString &employeeCode,
                                           termination::CaseInputs &inputs, termination::CaseTables &tables,
                                           termination::LoadedCase &loaded);

}  // namespace batch
