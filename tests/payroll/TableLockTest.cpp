// Writes and the locks around them: a table the payroll program has open
// (its .LCK file beside it) is refused with nothing written; Quiravo's own
// writers take turns and keep each other's changes.

#include "payroll/write/TableLock.h"
#include "payroll/ChangeJournal.h"
#include "payroll/Database.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "support/PxTables.h"
#include "tools/FixtureBase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/SmallDisk.h"

#include <gtest/gtest.h>

using namespace payroll;

namespace {

// A row of HISTFP: code, name and the income-tax flag.
Row histfp(const char *code, const char *name, int flag)
{
    return Row{code, name, QVariant(), QVariant(), flag, QVariant()};
}

class TableLocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = demo::writeTable(m_dir.path(), "HISTFP",
                                {{{"HCODIGO", "001"}, {"HNOME", "Salário"}, {"HFLAGIRRF", 1}},
                                 {{"HCODIGO", "040"}, {"HNOME", "INSS"}, {"HFLAGIRRF", 1}}});
    }
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

    QTemporaryDir m_dir;
    QString m_db;
};

TEST_F(TableLocks, ATableOpenInThePayrollIsRefusedWithNothingWritten)
{
    const std::pair<const char *, std::function<void(const QString &)>> writes[] = {
        {"in place", [](const QString &db) { updateRecord(db, 0, histfp("001", "Salário Base", 1)); }},
        {"insert", [](const QString &db) { rewriteRecord(db, -1, histfp("010", "Gratificação", 1)); }},
        {"delete", [](const QString &db) { rewriteRecord(db, 0, std::nullopt); }},
        {"through a table",
         [](const QString &db) {
             Table table("HISTFP");
             table.setFolder(QFileInfo(db).absolutePath());
             table.open();
             table.setValue("HNOME", "Salário Base");
             table.post();
         }},
    };
    for (const char *lockName : {"HISTFP.LCK", "histfp.lck"}) {
        QFile lock(path(lockName));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.close();
        const QByteArray db = fileBytes(m_db);
        const QByteArray px = fileBytes(path("HISTFP.PX"));
        for (const auto &[name, write] : writes) {
            try {
                write(m_db);
                ADD_FAILURE() << lockName << " " << name << ": written";
            } catch (const DatabaseError &error) {
                const QString text = error.message();
                EXPECT_TRUE(text.contains("em uso pela folha de pagamento")) << text.toStdString();
                EXPECT_TRUE(text.contains(lockName)) << text.toStdString();
                EXPECT_TRUE(text.contains("Feche a folha e tente de novo")) << text.toStdString();
                EXPECT_TRUE(text.contains("pode ser apagado")) << text.toStdString();
            }
            EXPECT_EQ(fileBytes(m_db), db) << name;
            EXPECT_EQ(fileBytes(path("HISTFP.PX")), px) << name;
        }
        QFile::remove(path(lockName));
    }
    updateRecord(m_db, 0, histfp("001", "Salário Base", 1));
    EXPECT_EQ(fixture::readWithPxlib(m_db)[0][1], "Salário Base");
    EXPECT_FALSE(QFile::exists(path("HISTFP.quiravo-lock")));
}

TEST_F(TableLocks, TwoWritersOfOneTableBothKeepTheirChange)
{
    Table first("HISTFP");
    Table second("HISTFP");
    for (Table *table : {&first, &second}) {
        table->setFolder(m_dir.path());
        table->open();
    }
    ASSERT_TRUE(first.locate("HCODIGO", "001"));
    ASSERT_TRUE(second.locate("HCODIGO", "040"));
    first.setValue("HOMOLOGNET", "001");
    second.setValue("HOMOLOGNET", "300");
    first.post();
    second.post();  // opened before the first change and still finds its row
    second.insert();
    second.setValue("HCODIGO", "050");
    second.post();
    first.insert();
    first.setValue("HCODIGO", "060");
    first.post();  // its table did not show 050, which stays
    const QVector<QStringList> rows = fixture::readWithPxlib(m_db);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0][2], "001");
    EXPECT_EQ(rows[1][2], "300");
    EXPECT_EQ(rows[2][0], "050");
    EXPECT_EQ(rows[3][0], "060");
}

TEST_F(TableLocks, AWriterWaitsForAnotherAndTakesOverALockLeftBehind)
{
    QLockFile other(path("HISTFP.quiravo-lock"));
    ASSERT_TRUE(other.tryLock(0));
    QThread *release = QThread::create([&other] {
        QThread::msleep(300);
        other.unlock();
    });
    release->start();
    updateRecord(m_db, 0, histfp("001", "Salário", 5));  // waits for the other writer
    release->wait();
    delete release;
    EXPECT_EQ(fixture::readWithPxlib(m_db)[0][4], "5");

    // A lock file whose process is gone is stale at once.
    QFile stale(path("HISTFP.quiravo-lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("999999\nquiravo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    updateRecord(m_db, 0, histfp("001", "Salário", 6));
    EXPECT_EQ(fixture::readWithPxlib(m_db)[0][4], "6");
}

}  // namespace

namespace {

// Writes a lock file of ours as a holder would have left it, `ageMs` old.
void leaveLock(const QString &path, const QByteArray &content, qint64 ageMs)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs), QFileDevice::FileModificationTime));
    file.close();
}

TEST_F(TableLocks, ALockLeftEmptyOrUnreadableByACrashIsStaleAfterAFewSeconds)
{
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const QByteArray alive = QByteArray::number(QCoreApplication::applicationPid()) + "\nquiravo\n" + here + "\n";
    struct Case {
        const char *name;
        QByteArray content;
        qint64 ageMs;
        bool readable;
        bool stale;
    };
    const Case cases[] = {
        {"empty, just created", "", 0, false, false},
        {"empty, left by a kill", "", 10 * 1000, false, true},
        {"unreadable, left by a kill", "\xff\xfe\x00 lixo", 10 * 1000, false, true},
        {"a process that is gone", "999999\nquiravo\n" + here + "\n", 0, true, true},
        {"a live holder", alive, 60 * 1000, true, false},
        {"a live holder past the limit", alive, 10 * 60 * 1000, true, true},
        {"another machine", "42\nquiravo\noutra-maquina\n", 60 * 1000, true, false},
        {"another machine past the limit", "42\nquiravo\noutra-maquina\n", 10 * 60 * 1000, true, true},
    };
    const QString lockPath = path("HISTFP.quiravo-lock");
    for (const Case &c : cases) {
        leaveLock(lockPath, c.content, c.ageMs);
        const OwnLockFile lock = ownLockFile(m_db);
        EXPECT_EQ(lock.path, lockPath) << c.name;
        EXPECT_EQ(lock.readable, c.readable) << c.name;
        EXPECT_EQ(lock.stale, c.stale) << c.name;
        EXPECT_GE(lock.ageMs, c.ageMs - 2000) << c.name;
        if (c.stale) {  // the next writer takes it over at once
            updateRecord(m_db, 0, histfp("001", c.name, 1));
            EXPECT_EQ(fixture::readWithPxlib(m_db)[0][1], QString::fromUtf8(c.name).left(30));
            EXPECT_FALSE(QFile::exists(lockPath)) << c.name;
        }
        QFile::remove(lockPath);
    }
    EXPECT_TRUE(ownLockFile(m_db).path.isEmpty());
}

TEST_F(TableLocks, TheLockIsNeverSeenWithoutItsContentAndLeavesNothingBehind)
{
    // A temporary lock of a writer killed before naming it is removed by
    // the next writer once it is a few seconds old.
    const QString temporary = path("HISTFP.quiravo-lock.999999-1.tmp");
    leaveLock(temporary, "999999\nquiravo\nhost\n", 10 * 1000);
    {
        const TableWriteLock lock(m_db);
        const OwnLockFile held = ownLockFile(m_db);
        EXPECT_TRUE(held.readable);
        EXPECT_EQ(held.processId, QCoreApplication::applicationPid());
        EXPECT_FALSE(held.stale);
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"HISTFP.DB", "HISTFP.PX"}));
}

// A full disk is named as such, not as a missing permission, and nothing
// of the table changes.
TEST(TableLockMessages, AFullDiskSaysSoWhereverTheWriteStops)
{
    SmallDisk disk(512 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system of our own: " << disk.why().toStdString();
    const QString db = demo::writeTable(disk.path(), "HISTFP",
                                        {{{"HCODIGO", "001"}, {"HNOME", "Salário"}, {"HFLAGIRRF", 1}},
                                         {{"HCODIGO", "040"}, {"HNOME", "INSS"}, {"HFLAGIRRF", 1}}});
    const QString px = QDir(disk.path()).filePath("HISTFP.PX");
    const QByteArray oldDb = fileBytes(db);
    const QByteArray oldPx = fileBytes(px);
    struct Step {
        qint64 leave;
        const char *where;
        bool journaled;  // the change's line is in the journal, marked not applied
    };
    const Step steps[] = {
        {0, "arquivo de bloqueio HISTFP.quiravo-lock", false},    // no room even for the lock
        {4096, "diário de alterações", false},                    // room for the lock, not the journal
        {8192, "erro ao gravar o arquivo HISTFP.quiravo", true},  // nor for the new table
    };
    for (const auto &[leave, where, journaled] : steps) {
        QFile::remove(disk.path() + "/.filler");
        QFile::remove(journalPath(disk.path()));
        ASSERT_TRUE(disk.fillLeaving(leave));
        try {
            rewriteRecord(db, -1, histfp("010", "Gratificação", 1));
            ADD_FAILURE() << where << ": written";
        } catch (const DatabaseError &error) {
            const QString text = error.message();
            EXPECT_TRUE(text.contains("não há espaço livre no disco")) << text.toStdString();
            EXPECT_TRUE(text.contains(where)) << text.toStdString();
            EXPECT_FALSE(text.contains("sem permissão")) << text.toStdString();
        }
        EXPECT_EQ(fileBytes(db), oldDb) << where;
        EXPECT_EQ(fileBytes(px), oldPx) << where;
        QStringList expected{"HISTFP.DB", "HISTFP.PX"};
        if (journaled)
            expected << QString::fromLatin1(kJournalFileName);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files, QDir::Name), expected) << where;
    }
}

}  // namespace
