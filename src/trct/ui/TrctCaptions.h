#pragma once

#include <QString>

namespace trct::ui {

// The label of a record field's edit box: its box number or line code and a
// short name ("01_CNPJ / CEI", "56.1_Horas 70%", "114.1_IRRF").
QString fieldCaption(const QString &field);

// The small caption beside an operator's quantity input ("Dias", "%").
QString quantityCaption(const QString &input);

}  // namespace trct::ui
