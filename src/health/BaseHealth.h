#pragma once

#include "core/Outcome.h"

#include <QString>
#include <QVector>

namespace health {

enum class Severity {
    Error,    // a job will fail or write something wrong
    Warning,  // a job will refuse or leave something out
    Info,     // worth knowing, nothing wrong (the secondary indexes of a table)
};
QString severityName(Severity severity);  // "ERRO", "AVISO", "INFO"

// One thing that will go wrong with a company base.
struct Finding {
    Severity severity;
    QString table;  // "CADFUN", "HISTFP.DB", ...
    QString key;    // the row ("CODFUN 010015"), empty for the whole table
    QString problem;
};

bool isProblem(const Finding &finding);  // an error or a warning
// "ERRO CADFUN (CODFUN 010015): ...", for the operator.
QString describe(const Finding &finding);

// One pass over the company folder, reading only: the tables the jobs
// read, the pay-item relations, the groups of the DIRF and the dismissed
// employees. The result is every finding, information included; the
// outcome's findings are the errors and warnings, described. A damaged or
// missing table is a finding, not a refusal: only a base that cannot be
// read at all refuses.
core::Outcome<QVector<Finding>> checkBase(const QString &companyFolder);

}  // namespace health
