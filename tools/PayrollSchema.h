#pragma once

#include "payroll/PayrollSchema.h"

#include <QString>
#include <QStringList>

namespace demo {

using payroll::TableSchema;

// The payroll layer's schema of a table by name, without regard to letter
// case ("Cadfun", "CADFUN_2", "TabRubricas"). Throws std::invalid_argument
// for an unknown name.
TableSchema schemaOf(const QString &table);

// Every table of a company folder, in the order the generator writes them.
QStringList companyTables();

}  // namespace demo
