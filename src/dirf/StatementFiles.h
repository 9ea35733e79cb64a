#pragma once

#include "dirf/IncomeStatement.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace dirf {

// The PDF files of a run of statements in a folder: one per person named
// by statementFileName, or all in one named by allStatementsFileName.
struct StatementFile {
    QString path;
    QVector<int> statements;  // indexes into the run's statements, in page order
};

QVector<StatementFile> planStatementFiles(const QVector<IncomeStatement> &statements, const QString &folder,
                                          bool oneFile);

// The file names of the plan already present in the folder.
QStringList presentFiles(const QVector<StatementFile> &files);

// Draws the file's pages and writes them through a temporary file beside
// it, renamed into place when complete. The message for the operator when
// it failed (the earlier file is as it was), empty when it worked.
QString writeStatementFile(const StatementFile &file, const QVector<IncomeStatement> &statements);

}  // namespace dirf
