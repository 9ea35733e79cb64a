#pragma once

#include "homolognet/MonthItems.h"

namespace homolognet {

// The month query of an employee of the company folder, its rows found
// without running it: the same items, in the same order, as
// monthQueryOf() gives, for a job that shows no grid (the command line, a
// batch of a month's dismissals).
//
// The query joins each entry of the month to its pay item and that item's
// Homolognet code, and a case runs it for some two dozen months; as SQL,
// each run filters the pay entries once for every Homolognet code. Here
// the employee's payroll entries are read once, at the first month asked
// for, and the two small tables once, and each month joins its few
// entries in memory. Every field compared is text (a table declaring one
// otherwise is refused as it is read), so texts are equal as the query's
// comparisons find them.
//
// The query has no order of its own within a month (it sorts on the year
// and month it fixes, and SQLite's sorter keeps rows with equal keys in
// the order they came): its rows come in the order of the join's loops,
// each table read in file order. That order is SQLite's plan, which
// depends on the tables' sizes; it is asked of SQLite once. A plan of
// another shape is not guessed at: the query is then run as SQL.
//
// Failures of the engine propagate (payroll::DatabaseError).
MonthQuery monthItemsInPlace(const QString &companyFolder, const QString &employeeCode);

}  // namespace homolognet
