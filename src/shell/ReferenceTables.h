#pragma once

#include <QString>

namespace shell {

// Copies the reference tables shipped beside the executable (TabRubricas and
// TabRubricaTRCT, .DB then .px) into a company folder that lacks them. A
// table counts as present when its .DB is there (names compared without
// regard to case); then neither file is copied. A file already there is
// never overwritten; a copy that fails is skipped silently.
void copyMissingReferenceTables(const QString &programFolder, const QString &companyFolder);

}  // namespace shell
