#pragma once

// A termination case built by hand for the event's rules: an employee and
// a branch row as the payroll gives them, the case page's inputs and the
// termination month's entries as the TRCT gathering reads them.

#include "esocial/EventBuilder.h"
#include "termination/CaseInputs.h"
#include "termination/Record.h"
#include "trct/TrctGathering.h"

#include <QVariantMap>

namespace eventcase {

termination::Record row(const QString &table, const QVariantMap &values);

// 010036 ANA DAS FLORES: CPF 529.982.247-25, admitted 10/05/2019, dismissed
// 14/07/2023; branch 001 of CNPJ 11.444.777/0001-61.
termination::Record employee(const QVariantMap &changes = {});
termination::Record branch(const QVariantMap &changes = {});

// Cause SJ2, notice date 14/06/2023.
termination::CaseInputs inputs();

// An entry of 07/2023: pay item, TRCT line, value and quantity as text.
trct::TrctEntry entry(const char *payItem, const char *line, const char *value, const char *quantity = "0");

}  // namespace eventcase
