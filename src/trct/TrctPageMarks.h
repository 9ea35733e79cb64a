#pragma once

#include "report/DataSet.h"
#include "report/PageFlow.h"

#include <QString>

namespace trct {

// What each page of a TRCT that runs over more than one page carries, so that
// a union officer never holds a page that does not say whose form it is:
// from the second page on, the title with the employer's CNPJ and name and
// the worker's name and CPF (from the record's boxes 01, 02, 11 and 18);
// "Página N de M" at the bottom; and "continua na página seguinte" /
// "continuação" where a line list breaks. Both layouts use them.
report::PageMarks trctPageMarks(const report::DataSet &record, const QString &title);

// Body width of the TRCT's A4 page with 10 mm margins, mm.
inline constexpr double kTrctBodyWidth = 190;

}  // namespace trct
