#pragma once

#include "payroll/ParadoxFile.h"

#include <QString>
#include <QStringList>

namespace demo {

// The structure of every payroll table the program reads, as the demo base,
// the large benchmark bases and the test fixtures create them.
struct TableSchema {
    QString fileName;  // "CADFUN.DB", "TabRubricas.DB"
    payroll::TableDefinition definition;
};

// By table name, without regard to letter case ("Cadfun", "CADFUN_2",
// "TabRubricas"). Throws std::invalid_argument for an unknown name.
TableSchema schemaOf(const QString &table);

// Every table of a company folder, in the order the generator writes them.
QStringList companyTables();

}  // namespace demo
