#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace batch {

// One employee's line of the month batch's summary.
struct BatchRow {
    QString employeeCode;
    QString name;
    QString terminationDate;     // dd/mm/yyyy
    QString causeCode;           // CAUS_RESC
    QStringList findings;        // validation findings and refusals, in order
    QStringList files;           // the files written, by name
    QString netAmount;           // the TRCT's net amount ("1234,50"); empty when not gathered
    QStringList leftToOperator;  // payroll amounts of lines 67 and 117, not on the form
    QStringList unrelated;       // entries of the month with no TRCT line, not on the form
    QString esocial;             // lote --esocial: the event's file, or why none, and what did not add up
};

// The summary file's text: UTF-8 with a byte-order mark (so that a
// spreadsheet reads the accents), a header line, fields separated by ";"
// and quoted when they hold a ";", a quote or a line break; CR LF lines.
// With `esocial`, a last column ESOCIAL_S2299.
QByteArray batchSummaryText(const QVector<BatchRow> &rows, bool esocial = false);

}  // namespace batch
