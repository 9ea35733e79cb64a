#pragma once

#include <QString>

namespace demo {

// Writes, from the seed files under `dataRoot` (data/ of the source tree),
// everything the program ships beside its executable into `outDir`: the
// settings file quiravo.ini, the reference tables TabRubricas and
// TabRubricaTRCT, and the demo drive tree demo/C. Replaces what a previous
// run wrote there. Throws std::runtime_error (DatabaseError included).
void writeDemoInstall(const QString &dataRoot, const QString &outDir);

// Writes one company folder from its seed folder (EMP01, EMP02).
void writeCompany(const QString &seedFolder, const QString &referenceFolder, const QString &companyFolder);

// Writes a large company base of `employees` employees with `years` years
// of monthly pay entries into `folder`, which must be empty or missing.
// Refuses, before writing anything, a base larger than the Paradox format
// holds; takes back what it wrote when it fails on the way.
void writeLargeBase(const QString &folder, int employees, int years);

// The most employees a large base of `years` years may have: its pay-entry
// table must fit the Paradox format.
int largestEmployeeCount(int years);

}  // namespace demo
