#pragma once

#include "dirf/IncomeStatement.h"

#include "report/Document.h"

#include <QString>
#include <QVector>

namespace dirf {

// The statement drawn as the official model lays it out: one A4 portrait
// page, 10 mm margins, Arial; the heading, the framed boxes 1 to 8 in order
// with the model's captions, amounts in reais right-aligned, and the
// approval line at the foot. Box 7 takes the room the others leave; its
// text gets smaller until it fits and never leaves the box.
report::Page statementPage(const IncomeStatement &statement);

// One page per statement, in order.
report::Document statementDocument(const QVector<IncomeStatement> &statements);

// "Comprovante de Rendimentos <year>": the PDF title and the preview's.
QString statementTitle(int anoBase);

}  // namespace dirf
