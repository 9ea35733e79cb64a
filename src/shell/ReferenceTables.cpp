#include "ReferenceTables.h"

#include "core/Outcome.h"
#include "payroll/ParadoxFile.h"

#include <QFileInfo>

namespace shell {

QString copyMissingReferenceTables(const QString &programFolder, const QString &companyFolder)
{
    if (companyFolder.isEmpty() || !QFileInfo(companyFolder).isDir())
        return {};
    QStringList problems;
    for (const char *name : {"TabRubricas", "TabRubricaTRCT"}) {
        const core::Outcome<core::Done> copied = core::guarded(
            [&] { payroll::copyTablePairIfMissing(programFolder, companyFolder, QString::fromLatin1(name)); });
        if (copied.refused())
            problems.append(copied.refusal());
    }
    return problems.join(QLatin1Char('\n'));
}

}  // namespace shell
