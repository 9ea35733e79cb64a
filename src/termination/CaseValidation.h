#pragma once

#include "CaseInputs.h"
#include "CaseLoader.h"
#include "Record.h"

#include <QStringList>

namespace termination {

// What "  Validar" (Btn_ValidarClick) produces; the window writes it into
// MLog, ErrosValidacao and the enabled state of Btn_Gerar, and shows "..."
// in LStatus with both progress bars at 0.
struct ValidationResult {
    QStringList log;       // every line of MLog, in order
    QStringList findings;  // the failed rules' messages, in rule order
    int errosValidacao = 0;
    bool generateEnabled = false;
};

// Tries every rule in order. `employer` is the current row of QFilial;
// `shown` the texts of the read-only fields (DbeCodFuncionario, ...,
// i_NRCnpjCeiTomadorObra). Never fails.
ValidationResult validateCase(const CaseInputs &inputs, const Record &employer, const DisplayTexts &shown);

}  // namespace termination
