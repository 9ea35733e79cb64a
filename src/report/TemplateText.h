#pragma once

#include "DataSet.h"
#include "Issues.h"
#include "Template.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace report {

// What the text of a memo can refer to while a page is being built.
struct TextContext {
    const DataSources *sources = nullptr;
    const QHash<QString, QString> *variables = nullptr;
    QHash<QString, int> rows;  // lower-case data-set name -> current row (0 when absent)
    int page = 1;
    int totalPages = 0;  // 0 while unknown
    int line = 0;        // row number in the current master band, from 1
    QDate today = QDate::currentDate();
    Issues *issues = nullptr;
    bool usedTotalPages = false;  // set when a text asked for [TotalPages#]
};

// The text a memo prints. Its text may hold, between brackets:
// DS."FIELD" or <DS."FIELD"> (the field of the data set's current row),
// Date, Time, Page#, TotalPages#, Line#, and the report's variables. A memo
// with DataSetName and DataField prints that field instead. Anything else
// in brackets prints nothing and is listed as ignored.
QString memoText(const TemplateObject &memo, TextContext &context);

// A value as the memo's display format shows it: numbers by a Delphi
// format ("%2.2n", "%g", "#,##0.00"), dates by a date pattern
// ("dd/mm/yyyy"); otherwise `display`. HideZeros turns a zero into nothing.
QString formatValue(const QVariant &value, const QString &display, const DisplayFormat &format, bool hideZeros);

}  // namespace report
