#pragma once

#include "payroll/Dataset.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace shell {

// The employee list of the main window (QFunc over Cadfun).

struct ListColumn {
    const char *field;
    const char *title;  // UTF-8
};

// The grid's columns, in order, with their titles.
const QVector<ListColumn> &employeeColumns();

// Rebuilds and opens QFunc: employees with a name, narrowed by part of the
// name (a LIKE pattern: "%" and "_" typed by the operator stay wildcards)
// and by the exact code, ordered by `campoOrdem`. The typed values are bound,
// never written into the SQL. Throws payroll::DatabaseError (no base chosen,
// missing table, bad order or list field) and leaves QFunc closed. A job
// that reads a few fields of thousands of employees names them in `campos`;
// without them every field is read, as the grid shows them.
void AbrirQueryFuncionario(payroll::Query &qFunc, const QString &filtroCodigo, const QString &filtroNome,
                           const QString &campoOrdem, const QStringList &campos = {});

}  // namespace shell
