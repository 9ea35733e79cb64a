#pragma once

#include <QString>
#include <QVector>

namespace payroll {
class Table;
}

namespace maintenance {

// The employee record editor's fields of CADFUN and the rules by which a
// typed text becomes a field's value.

struct EmployeeField {
    const char *label;  // as the editor shows it
    const char *field;  // of CADFUN
};

// Every field the editor shows, CODFUN first (shown, not editable), then
// the edits in the editor's order, then the radio groups SEXO and TIPO_PAG.
const QVector<EmployeeField> &employeeFields();

// The label of a field of the editor; the field's name when it has none.
QString employeeFieldLabel(const QString &field);

// The holiday flags FLAG_FERVC and FLAG_FERPR, which hold "S" or "N".
bool isYesNoFlag(const QString &field);

// Puts the typed `text` into `field` of the current row of the open CADFUN
// table (starting an edit), or throws payroll::DatabaseError with a
// message naming the label and the field, the row untouched: CODFUN cannot
// be changed; a text longer than its field; a number that is not one
// (core/NumberText.h); an impossible date (dd/mm/yyyy, blank for none); a
// whole number out of range; a flag (isYesNoFlag) other than S or N in
// either case (stored upper case); SEXO other than M or F; TIPO_PAG other than
// 1 (Mensalista) or 5 (Horista).
void setEmployeeField(payroll::Table &cadfun, const QString &field, const QString &text);

}  // namespace maintenance
