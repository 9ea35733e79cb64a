#include "ReferenceTables.h"

#include "DriveMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {

void copyIfAbsent(const QString &programFolder, const QString &companyFolder, const QString &fileName)
{
    if (!findEntryIgnoringCase(companyFolder, fileName).isEmpty())
        return;
    const QString source = findEntryIgnoringCase(programFolder, fileName);
    if (source.isEmpty())
        return;
    // QFile::copy never replaces an existing file and writes through a
    // temporary file, so a failed copy leaves nothing half-written.
    QFile::copy(QDir(programFolder).filePath(source), QDir(companyFolder).filePath(fileName));
}

}  // namespace

void copyMissingReferenceTables(const QString &programFolder, const QString &companyFolder)
{
    if (companyFolder.isEmpty() || !QFileInfo(companyFolder).isDir())
        return;
    for (const char *name : {"TabRubricas", "TabRubricaTRCT"}) {
        const QString table = QString::fromLatin1(name);
        if (!findEntryIgnoringCase(companyFolder, table + QStringLiteral(".DB")).isEmpty())
            continue;
        copyIfAbsent(programFolder, companyFolder, table + QStringLiteral(".DB"));
        copyIfAbsent(programFolder, companyFolder, table + QStringLiteral(".px"));
    }
}

}  // namespace shell
