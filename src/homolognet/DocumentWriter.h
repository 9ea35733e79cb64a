#pragma once

#include "homolognet/HomolognetCase.h"

class QIODevice;

namespace homolognet {

class Progress;

// Namespaces of the root element: layout 4.9 of the import file.
inline constexpr char kHomolognetNamespace[] = "http://www.mte.gov.br/homolog-net_4_9";
inline constexpr char kSchemaInstanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";

// Main-bar steps of one generation, the announcement of the file included.
inline constexpr int kMainSteps = 11;

// Writes the whole document for one case to `device`, line by line, and
// reports progress (JVP1 advances ten times here; the first step, the
// announcement of the file, belongs to the caller). JvCodigosRubricasExt
// must be empty on entry; it holds the external codes afterwards.
//
// Stops at the first value that cannot be written: core::DateError for an
// unreadable date, forms::NumberError for a number edit that holds no
// number, WriteError when the device refuses, payroll::DatabaseError when
// the month query fails. What was written before stays in the device.
void writeDocument(QIODevice &device, HomolognetCase &homolognetCase, Progress &progress);

}  // namespace homolognet
