#pragma once

// A small company base for the termination case: two dismissed employees
// with contrasting histories and two that fail the preconditions.

#include "support/CompanyFolderTest.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace casefixture {

// Writes CADFUN, CADFUN_2, FILIAL, SINDICAT, TOMADOR, OCORRENC, FIXAOCOR,
// HISTFP and TabRubricas into `folder`, without primary indexes (the rows
// stay in the order written).
//  010036: admitted 10/05/2019, dismissed 14/07/2023; holiday, 13th,
//          30 months and discount entries; union "7", taker 002.
//  000020: admitted 05/03/2023, dismissed 20/09/2023; no entries;
//          union "0007" (none), no taker, no CADFUN_2 row.
//  000030: no termination date.   000040: no union code.
void writeBase(const QString &folder);

// Rewrites one employee's row with some fields changed (by another station).
void changeEmployee(const QString &folder, const QString &codfun, const QVariantMap &changes);
void removeEmployee(const QString &folder, const QString &codfun);

// A test with the base written into `folder`, a fresh folder of `dir`.
using BaseTest = CompanyFolderTest<&writeBase>;

}  // namespace casefixture
