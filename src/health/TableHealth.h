#pragma once

#include "BaseHealth.h"

namespace health {

// The tables the jobs read: each present and readable, no lock file beside
// it, and no secondary index beside a table that Quiravo writes.
QVector<Finding> checkTables(const QString &companyFolder);

}  // namespace health
