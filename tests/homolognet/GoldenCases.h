#pragma once

#include "HomologFixture.h"

namespace golden {

// Convencionado methods, a service taker with a CEI, every table filled,
// official-only, external-only and mixed months, movements, other
// deductions sharing a code with an external item, markup and characters
// outside ISO-8859-1.
fixture::Case convencionado();
// CLT methods, a determined-term contract of a rural worker, a payment date,
// fractional absences and every table empty.
fixture::Case cltEmptyTables();

}  // namespace golden
