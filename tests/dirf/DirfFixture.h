#pragma once

// A small company base for the DIRF, base year 2023:
//  000060 ten-digit CPF 1234567890, employed, no entries;
//  000010 CPF 11144477735, employed: salary, INSS, 13th salary, an entry of
//         month "00", December 2022 for the cash basis;
//  000020 and 000021 one person, CPF 22255588846: 000020 dismissed
//         31/03/2023, 000021 admitted 01/08/2023 without termination;
//  000030 dismissed 15/12/2022, 000040 admitted 01/01/2024, 000050 no CPF:
//         not listed.
// Group 026 holds pay item 020 too, written before its group 021.

#include "support/CompanyFolderTest.h"
#include "support/QStringPrinter.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace dirffixture {

void writeBase(const QString &folder);
// Adds pay entries (OCORRENC rows by field name) to the base, rewriting the table.
void writeEntries(const QString &folder, const QVector<QVariantMap> &extra);

// A test with the DIRF base written into `folder`, a fresh folder of `dir`.
using BaseTest = CompanyFolderTest<&writeBase>;

}  // namespace dirffixture
