#pragma once

// The one base fixture: a test with a small company base written into
// `folder`, a fresh folder of `dir`, by the fixture's writer (the case
// base, the DIRF base, ...).

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

template <void (*WriteBase)(const QString &folder)>
class CompanyFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/empresa";
        QDir().mkpath(folder);
        WriteBase(folder);
    }

    QTemporaryDir dir;
    QString folder;
};
