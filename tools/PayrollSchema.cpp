#include "PayrollSchema.h"

#include <stdexcept>

namespace demo {

TableSchema schemaOf(const QString &table)
{
    if (const std::optional<TableSchema> schema = payroll::payrollSchema(table))
        return *schema;
    throw std::invalid_argument(("tabela desconhecida: " + table).toStdString());
}

QStringList companyTables()
{
    return payroll::companyTables();
}

}  // namespace demo
