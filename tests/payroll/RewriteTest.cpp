// A write either completes, with data and primary index matching, or leaves
// the old files byte for byte as they were and no temporary file behind.

#include "support/PxTables.h"

#include "payroll/ChangeJournal.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "payroll/write/TableSwitch.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/FileBytes.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

using namespace payroll;

namespace {

void quiet(pxdoc_t *, int, const char *, void *) { }

bool fileBytesTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// pxlib itself must attach the index to the data.
bool pxlibAttachesIndex(const QString &db, const QString &px)
{
    pxdoc_t *data = PX_new3(quiet, nullptr, nullptr, nullptr, nullptr);
    pxdoc_t *index = PX_new3(quiet, nullptr, nullptr, nullptr, nullptr);
    const bool ok = PX_open_file(data, QFile::encodeName(db).constData()) == 0
        && PX_open_file(index, QFile::encodeName(px).constData()) == 0 && fixture::attachIndex(data, index);
    fixture::detachIndex(data, index);
    PX_delete(data);
    PX_delete(index);
    return ok;
}

class Rewrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        const TableDefinition definition{
            {{"HCODIGO", FieldKind::Alpha, 3}, {"HNOME", FieldKind::Alpha, 30}, {"HFLAGIRRF", FieldKind::Short, 0}}, 1};
        createTable(db(), definition, {{"001", "Salário", 1}, {"040", "INSS", 1}, {"020", "Férias", 3}});
        m_oldDb = fileBytes(db());
        m_oldPx = fileBytes(px());
    }
    void TearDown() override { faults::setFailurePoint(faults::FailAt::Nothing); }

    QString db() const { return QDir(m_dir.path()).filePath("HISTFP.DB"); }
    QString px() const { return QDir(m_dir.path()).filePath("HISTFP.PX"); }
    // The folder's files but the change journal, which every write adds to.
    QStringList files() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files, QDir::Name);
        names.removeAll(QString::fromLatin1(kJournalFileName));
        return names;
    }

    void expectUntouched(const char *step) const
    {
        EXPECT_EQ(fileBytes(db()), m_oldDb) << step;
        EXPECT_EQ(fileBytes(px()), m_oldPx) << step;
        EXPECT_EQ(files(), QStringList({"HISTFP.DB", "HISTFP.PX"})) << step;
    }

    QTemporaryDir m_dir;
    QByteArray m_oldDb;
    QByteArray m_oldPx;
};

TEST_F(Rewrite, InsertDeleteAndKeyChangeKeepKeyOrderAndAMatchingIndex)
{
    rewriteRecord(db(), -1, Row{"010", "Gratificação", 1});
    QVector<Row> rows = readRows(db());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1], (Row{"010", "Gratificação", 1}));
    EXPECT_TRUE(pxlibAttachesIndex(db(), px()));

    rewriteRecord(db(), 0, std::nullopt);
    rows = readRows(db());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0], QVariant("010"));

    rewriteRecord(db(), 0, Row{"099", "Gratificação", 1});
    rows = readRows(db());
    EXPECT_EQ(rows.last()[0], QVariant("099"));
    EXPECT_TRUE(pxlibAttachesIndex(db(), px()));
    EXPECT_EQ(files(), QStringList({"HISTFP.DB", "HISTFP.PX"}));

    rewriteTable(db(), {{"500", "Único", 0}});
    EXPECT_EQ(readRows(db()), (QVector<Row>{{"500", "Único", 0}}));
    EXPECT_TRUE(pxlibAttachesIndex(db(), px()));
}

TEST_F(Rewrite, AFailureAtAnyStepLeavesTheOldFilesByteForByte)
{
    const std::pair<faults::FailAt, const char *> steps[] = {
        {faults::FailAt::TableWritten, "new files written and checked"},
        {faults::FailAt::TempWritten, "temporary files written"},
        {faults::FailAt::BackupKept, "backups kept"},
        {faults::FailAt::IntentWritten, "intent recorded"},
        {faults::FailAt::IndexRenamed, "index renamed"},
        {faults::FailAt::DataRenamed, "data renamed"},
    };
    for (const auto &[step, name] : steps) {
        faults::setFailurePoint(step);
        try {
            rewriteRecord(db(), -1, Row{"010", "Gratificação", 1});
            ADD_FAILURE() << "no failure at " << name;
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.message().contains("HISTFP")) << name;
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(m_dir.path()))) << name;
            EXPECT_TRUE(error.message().contains("ficou como estava")) << error.message().toStdString();
        }
        expectUntouched(name);
        EXPECT_THROW(rewriteTable(db(), {}), DatabaseError) << name;
        expectUntouched(name);
    }
}

// A process killed at any step of a rewrite: the next opening of the table
// (here through a Table, as every job opens it) sees the old pair or the
// new pair, whole; what the write left is listed until the next write of
// the table removes it.
TEST_F(Rewrite, AWriteKilledAtAnyStepLeavesTheOldOrTheNewPairForTheNextOpening)
{
    const QVector<Row> oldRows = readRows(db());
    const Row added{"010", "Gratificação", 1};
    struct KillPoint {
        faults::FailAt step;
        const char *name;
        bool newPair;  // the next opening finishes the switch
    };
    const KillPoint points[] = {
        {faults::FailAt::TableWritten, "new files written and checked", false},
        {faults::FailAt::TempWritten, "temporary files written", false},
        {faults::FailAt::BackupKept, "backups kept", false},
        {faults::FailAt::IntentWritten, "intent recorded", true},
        {faults::FailAt::IndexRenamed, "index renamed", true},
        {faults::FailAt::DataRenamed, "data renamed", true},
        {faults::FailAt::SwitchFinished, "backups removed", true},
    };
    for (const KillPoint &point : points) {
        SCOPED_TRACE(point.name);
        // Each case starts from the old pair, byte for byte.
        dropTable(db());
        for (const QString &leftover : files())
            QFile::remove(QDir(m_dir.path()).filePath(leftover));
        ASSERT_TRUE(fileBytesTo(db(), m_oldDb) && fileBytesTo(px(), m_oldPx));

        faults::setFailurePoint(point.step, 0, faults::Failure::Crash);
        EXPECT_THROW(rewriteRecord(db(), -1, added), faults::SimulatedCrash);
        faults::setFailurePoint(faults::FailAt::Nothing);

        Table table("HISTFP");
        table.setFolder(m_dir.path());
        table.open();
        QVector<Row> expected = oldRows;
        if (point.newPair)
            expected.insert(1, added);
        EXPECT_EQ(table.rowCount(), expected.size());
        EXPECT_EQ(readRows(db()), expected);
        EXPECT_EQ(primaryIndexProblem(db()), QString());
        EXPECT_TRUE(pxlibAttachesIndex(db(), px()));
        const QStringList left = switchLeftovers(db());
        QStringList others = files();
        for (const QString &path : left)
            others.removeAll(QFileInfo(path).fileName());
        EXPECT_EQ(others, QStringList({"HISTFP.DB", "HISTFP.PX"}));  // no record, no lock

        rewriteRecord(db(), 0, Row{"001", "Salário Base", 1});  // the next write
        EXPECT_EQ(files(), QStringList({"HISTFP.DB", "HISTFP.PX"}));
        EXPECT_EQ(readRows(db()).size(), expected.size());
    }
}

// A failure being undone when the process died: the record says so, and
// the next opening puts the old pair back.
TEST_F(Rewrite, AnUndoCutShortIsFinishedByTheNextOpening)
{
    faults::setFailurePoint(faults::FailAt::DataRenamed, 0, faults::Failure::Crash);
    EXPECT_THROW(rewriteRecord(db(), -1, Row{"010", "Gratificação", 1}), faults::SimulatedCrash);
    faults::setFailurePoint(faults::FailAt::Nothing);
    const QDir dir(m_dir.path());
    ASSERT_TRUE(QFile::rename(dir.filePath("HISTFP.quiravo-intent"), dir.filePath("HISTFP.quiravo-undo")));
    Table table("HISTFP");
    table.setFolder(m_dir.path());
    table.open();
    EXPECT_EQ(fileBytes(db()), m_oldDb);
    EXPECT_EQ(fileBytes(px()), m_oldPx);
    EXPECT_EQ(files(), QStringList({"HISTFP.DB", "HISTFP.PX"}));

    // A record nobody can read names no file: it goes, and the pair stays.
    QFile garbage(dir.filePath("HISTFP.quiravo-intent"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("quiravo-troca 1\ntag=../../etc/passwd\n");
    garbage.close();
    Table again("HISTFP");
    again.setFolder(m_dir.path());
    again.open();
    EXPECT_EQ(fileBytes(db()), m_oldDb);
    EXPECT_EQ(files(), QStringList({"HISTFP.DB", "HISTFP.PX"}));
}

// A table opened before another writer died between its renames: its next
// change settles the switch first and then finds its row in the new pair.
TEST_F(Rewrite, AChangeAfterAnotherWritersCrashGoesToTheRightRow)
{
    Table table("HISTFP");
    table.setFolder(m_dir.path());
    table.open();
    ASSERT_TRUE(table.locate("HCODIGO", "040"));
    faults::setFailurePoint(faults::FailAt::IndexRenamed, 0, faults::Failure::Crash);
    EXPECT_THROW(rewriteRecord(db(), -1, Row{"010", "Gratificação", 1}), faults::SimulatedCrash);
    faults::setFailurePoint(faults::FailAt::Nothing);

    table.setValue("HNOME", "INSS Segurado");
    table.post();
    EXPECT_EQ(
        readRows(db()),
        (QVector<Row>{
            {"001", "Salário", 1}, {"010", "Gratificação", 1}, {"020", "Férias", 3}, {"040", "INSS Segurado", 1}}));
    EXPECT_EQ(primaryIndexProblem(db()), QString());
    EXPECT_EQ(files(), QStringList({"HISTFP.DB", "HISTFP.PX"}));
}

TEST_F(Rewrite, RepeatedKeyIsRefusedBeforeAnythingIsWritten)
{
    EXPECT_THROW(rewriteRecord(db(), -1, Row{"040", "Outra", 0}), DatabaseError);
    EXPECT_THROW(rewriteRecord(db(), 0, Row{"020", "Salário", 1}), DatabaseError);
    EXPECT_THROW(rewriteRecord(db(), 7, std::nullopt), DatabaseError);
    expectUntouched("repeated key");
}

TEST_F(Rewrite, UpdateInPlaceKeepsTheKeyAndTheIndex)
{
    updateRecord(db(), 1, Row{"020", "Férias Gozadas", 3});
    EXPECT_EQ(readRows(db())[1], (Row{"020", "Férias Gozadas", 3}));
    EXPECT_EQ(fileBytes(px()), m_oldPx);
    EXPECT_TRUE(pxlibAttachesIndex(db(), px()));

    const QByteArray before = fileBytes(db());
    EXPECT_THROW(updateRecord(db(), 1, Row{"021", "Férias Gozadas", 3}), DatabaseError);
    EXPECT_THROW(updateRecord(db(), 1, Row{"020", "Férias Gozadas", 99999}), DatabaseError);
    faults::setFailurePoint(faults::FailAt::RecordWritten);
    EXPECT_THROW(updateRecord(db(), 1, Row{"020", "Outro nome", 3}), DatabaseError);
    EXPECT_EQ(fileBytes(db()), before);
}

TEST_F(Rewrite, TableWithSecondaryIndexesIsRefused)
{
    for (const char *name : {"HISTFP.X02", "histfp.yg0"}) {
        QFile secondary(QDir(m_dir.path()).filePath(name));
        ASSERT_TRUE(secondary.open(QIODevice::WriteOnly));
        secondary.write("indice");
    }
    EXPECT_EQ(secondaryIndexFiles(db()).size(), 2);
    try {
        updateRecord(db(), 0, Row{"001", "Salário Base", 1});
        FAIL() << "a table with secondary indexes was written";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains("não pôde ser lido")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains("HISTFP.X02"));
    }
    EXPECT_THROW(rewriteRecord(db(), -1, Row{"010", "Gratificação", 1}), DatabaseError);
    EXPECT_THROW(rewriteTable(db(), {}), DatabaseError);
    EXPECT_EQ(fileBytes(db()), m_oldDb);
    EXPECT_EQ(fileBytes(px()), m_oldPx);
}

// The names beside a table that are its switches' leftovers or its
// secondary indexes, in any letter case; names that only look alike are not.
TEST_F(Rewrite, LeftoversAndSecondaryIndexesAreKnownByTheirWholeNames)
{
    const QStringList leftovers = {"HISTFP.quiravo4179-1.DB", "histfp.QUIRAVO12-345-antigo.px",
                                   "HISTFP.quiravo-intent.quiravo7-2.tmp"};
    const QStringList secondaries = {"HISTFP.X02", "histfp.yg0", "HISTFP.xZ9"};
    const QStringList neither = {"HISTFP.quiravo4179.DB",
                                 "HISTFP.quiravo-1.DB",
                                 "HISTFP.quiravo1-2.MB",
                                 "HISTFP.quiravo1-2x.DB",
                                 "HISTFP2.quiravo1-2.DB",
                                 "HISTFP.quiravo1-2-antigo-antigo.DB",
                                 "HISTFP.quiravo-intent.tmp",
                                 "HISTFP.quiravo-intent.quiravo1-2.TMP.bak",
                                 "HISTFP.X2",
                                 "HISTFP.Z02",
                                 "HISTFP.X0_",
                                 "HISTFPX02",
                                 "HISTFP.quiravo-lock",
                                 "OUTRA.X02"};
    for (const QStringList *names : {&leftovers, &secondaries, &neither}) {
        for (const QString &name : *names)
            ASSERT_TRUE(fileBytesTo(QDir(m_dir.path()).filePath(name), "x")) << name.toStdString();
    }
    const auto namesOf = [](QStringList paths) {
        for (QString &path : paths)
            path = QFileInfo(path).fileName();
        paths.sort(Qt::CaseInsensitive);
        return paths;
    };
    const auto sorted = [](QStringList names) {
        names.sort(Qt::CaseInsensitive);
        return names;
    };
    EXPECT_EQ(namesOf(switchLeftovers(db())), sorted(leftovers));
    EXPECT_EQ(namesOf(secondaryIndexFiles(db())), sorted(secondaries));
}

TEST_F(Rewrite, DropRemovesTheTableAndItsIndexes)
{
    QFile secondary(QDir(m_dir.path()).filePath("HISTFP.X02"));
    ASSERT_TRUE(secondary.open(QIODevice::WriteOnly));
    secondary.close();
    dropTable(db());
    EXPECT_TRUE(files().isEmpty());
    EXPECT_THROW(dropTable(db()), DatabaseError);
}

}  // namespace
