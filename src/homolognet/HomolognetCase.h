#pragma once

#include "homolognet/MonthItems.h"

#include "termination/CaseLoader.h"

namespace termination {
class CaseTables;
}

namespace homolognet {

// Everything the file is written from: the inputs of the case page, the
// case tables, the branch row, the texts of the page's read-only fields
// (the employee's data-bound edits and i_NRCnpjCeiTomadorObra, by control
// name, as the validation reads them) and the month query. The
// writer moves the tables' cursors and fills JvCodigosRubricasExt, so the
// tables are not const.
struct HomolognetCase {
    const termination::CaseInputs &inputs;
    termination::CaseTables &tables;
    const termination::Record &employer;     // current row of QFilial
    const termination::DisplayTexts &shown;  // DbeNumeroPis, DbeDataNascFuncionario, ...
    MonthQuery monthItems;
};

}  // namespace homolognet
