#pragma once

#include <QString>

namespace shell {

// Copies the reference tables shipped beside the executable (TabRubricas and
// TabRubricaTRCT, each a .DB with its .px) into a company folder that lacks
// them. A table counts as present when its .DB is there (names compared
// without regard to case); a file already there is never overwritten. Both
// files are copied under temporary names first and then named, the .px
// first and the .DB last, so that a crash never leaves the .DB without the
// index it came with; a .DB identical to the shipped one whose .px is gone
// gets the shipped .px. Returns why a copy failed, in Portuguese with the
// system's reason, one line per table (nothing is left half-written; the
// other table is still tried); empty when all is well,
// also when the program folder lacks a file or the company folder does not
// exist.
QString copyMissingReferenceTables(const QString &programFolder, const QString &companyFolder);

}  // namespace shell
