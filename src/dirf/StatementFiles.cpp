#include "dirf/StatementFiles.h"

#include "dirf/StatementReport.h"

#include "report/PdfOutput.h"

#include <QDir>
#include <QFileInfo>

namespace dirf {

QVector<StatementFile> planStatementFiles(const QVector<IncomeStatement> &statements, const QString &folder,
                                          bool oneFile)
{
    const QDir dir(folder);
    QVector<StatementFile> files;
    if (statements.isEmpty())
        return files;
    if (oneFile) {
        StatementFile all{dir.filePath(allStatementsFileName(statements.first().payer.CGC, statements.first().anoBase)),
                          {}};
        for (int i = 0; i < statements.size(); ++i)
            all.statements.append(i);
        files.append(all);
        return files;
    }
    for (int i = 0; i < statements.size(); ++i)
        files.append({dir.filePath(statementFileName(statements.at(i).cpf, statements.at(i).nome)), {i}});
    return files;
}

QStringList presentFiles(const QVector<StatementFile> &files)
{
    QStringList present;
    for (const StatementFile &f : files) {
        if (QFileInfo::exists(f.path))
            present << QFileInfo(f.path).fileName();
    }
    return present;
}

QString writeStatementFile(const StatementFile &file, const QVector<IncomeStatement> &statements)
{
    QVector<IncomeStatement> pages;
    for (int i : file.statements)
        pages.append(statements.at(i));
    if (pages.isEmpty())
        return QString();
    return report::writePdf(statementDocument(pages), file.path, statementTitle(pages.first().anoBase));
}

}  // namespace dirf
