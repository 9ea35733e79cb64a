#pragma once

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

// One pass over the company folder, reading only: the tables the jobs
// read, the pay-item relations, the groups of the DIRF and the dismissed
// employees. Never throws for a damaged or missing table: that is a finding.
QVector<Finding> checkBase(const QString &companyFolder);

}  // namespace health
