#pragma once

#include "report/DataSet.h"
#include "report/Document.h"

#include <QString>

namespace trct {

// The captions the TRCT window sets before showing "2 - Resumido".
struct ResumidoCaptions {
    QString RLTituloRescCRT;            // the title
    QString RL_154_ValorExtensoLiqRec;  // the net amount in words, in box 154
};

// The banded report "2 - Resumido" on A4 portrait, 10 mm margins, Arial:
// the title band with the identification boxes 01 to 32 from the single
// record of `termoRescisao` (its fields' display texts), then the rows of
// `verbasResumido` (Tipo, Rubrica, Valor) under a header per Tipo, three
// cells to a row, and the formalisation boxes 150 to 158 held at the bottom
// of the last page. Pages break between rows of boxes or cells, never
// inside one.
report::Document buildResumidoReport(const report::DataSet &termoRescisao, const report::DataSet &verbasResumido,
                                     const ResumidoCaptions &captions);

// Before each cell of the grid is printed: the line's name in the regular
// font, bold for the three totals.
void RLDetailGrid1BeforePrint(const QString &rubrica, report::FontChoice &font);

}  // namespace trct
