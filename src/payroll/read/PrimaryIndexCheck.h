#pragma once

// Internal to the payroll layer: a keyed table's primary index (.PX)
// checked against the chain of blocks the reader already walked, with the
// project's own reader (one sequential read of the index file).

#include "payroll/read/ParadoxReader.h"

#include <QString>

namespace payroll {

// Why the index at `pxPath` does not point at the table's blocks in chain
// order with their first keys; empty when it does, or when the table has
// no key. An empty `pxPath` is an index that is missing.
QString primaryIndexProblem(const ParadoxReader &data, const QString &pxPath);

}  // namespace payroll
