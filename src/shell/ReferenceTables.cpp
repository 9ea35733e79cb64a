#include "ReferenceTables.h"

#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"

#include <QFileInfo>

namespace shell {

QString copyMissingReferenceTables(const QString &programFolder, const QString &companyFolder)
{
    if (companyFolder.isEmpty() || !QFileInfo(companyFolder).isDir())
        return {};
    QStringList problems;
    for (const char *name : {"TabRubricas", "TabRubricaTRCT"}) {
        try {
            payroll::copyTablePairIfMissing(programFolder, companyFolder, QString::fromLatin1(name));
        } catch (const payroll::DatabaseError &error) {
            problems.append(error.message());
        }
    }
    return problems.join(QLatin1Char('\n'));
}

}  // namespace shell
