// The change journal of a copy of the demo company: every writer records
// its changes, the history judges them against the tables, and an undo puts
// the files back byte for byte or is refused with nothing changed.

#include "maintenance/ChangeHistory.h"
#include "maintenance/PayItemCodes.h"
#include "maintenance/Relations.h"

#include "payroll/ChangeJournal.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "payroll/TableState.h"
#include "support/CliRunner.h"
#include "support/PxTables.h"
#include "support/SmallDisk.h"
#include "tools/DemoBase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class Journal : public ::testing::Test {
public:  // the cases' lambdas take the fixture
    void SetUp() override { writeCompanyInto(m_dir.path()); }
    void TearDown() override { payroll::faults::setFailurePoint(payroll::faults::FailAt::Nothing); }

    static void writeCompanyInto(const QString &folder)
    {
        const QDir data(QStringLiteral(QUIRAVO_DATA_DIR));
        demo::writeCompany(data.filePath("demo/EMP01"), data.filePath("reference"), folder);
    }
    QString folder() const { return m_folder.isEmpty() ? m_dir.path() : m_folder; }
    QString path(const QString &name) const { return QDir(folder()).filePath(name); }
    // The payroll's files (tables and their indexes), not the journal.
    QMap<QString, QByteArray> tables() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(folder()).entryList(QDir::Files))
            if (name != QLatin1String(payroll::kJournalFileName)) {
                QFile file(path(name));
                files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
        return files;
    }
    QByteArray journalBytes() const
    {
        QFile file(payroll::journalPath(folder()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    CliRun cli(QStringList args) const
    {
        args << "--pasta" << folder();
        return runQuiravoCli(args);
    }
    CliRun setEmployee(const QString &assignment) const
    {
        return cli({"funcionario", "--funcionario", "010001", "--campo", assignment});
    }
    QVector<payroll::JournalEntry> history() const { return payroll::changeHistory(folder()); }

    QTemporaryDir m_dir;
    QString m_folder;  // another base than m_dir when set
};

TEST_F(Journal, EachWriterRecordsWhatItChanged)
{
    struct Case {
        const char *name;
        std::function<void(Journal &)> write;
        const char *table;
        const char *key;
        const char *field;
        const char *before;
        const char *after;
    };
    const Case cases[] = {
        {"employee command", [](Journal &j) { ASSERT_EQ(j.setEmployee("DT_AFAST=15/03/2024").exitCode, 0); }, "CADFUN",
         "CODFUN=010001", "DT_AFAST", "", "15/03/2024"},
        {"relation command",
         [](Journal &j) {
             ASSERT_EQ(j.cli({"relacionar", "--hcodigo", "001", "--trct", "116"}).exitCode, 0);
         },
         "HISTFP", "HCODIGO=001", "COD_TRCT01", "50", "116"},
        {"relation of the grid",
         [](Journal &j) { ASSERT_FALSE(maintenance::setRelations(j.folder(), "002", QString("007"), {}).refused()); },
         "HISTFP", "HCODIGO=002", "HOMOLOGNET", "005", "007"},
        {"code table change",
         [](Journal &j) {
             payroll::Table codes(QStringLiteral("TabRubricas.DB"));
             codes.setFolder(j.folder());
             codes.open();
             ASSERT_TRUE(codes.locate("Codigo", "004"));
             codes.setValue("Percentual", "S");
             codes.post();
         },
         "TabRubricas", "Codigo=004", "Percentual", "N", "S"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = history().size();
        c.write(*this);
        const QVector<payroll::JournalEntry> lines = history();
        ASSERT_EQ(lines.size(), before + 1);
        const payroll::JournalEntry &e = lines.first();
        EXPECT_EQ(e.table, c.table);
        EXPECT_EQ(e.keyText(), c.key);
        EXPECT_EQ(e.field, c.field);
        EXPECT_EQ(e.before, c.before);
        EXPECT_EQ(e.after, c.after);
        EXPECT_FALSE(e.user.isEmpty());
        EXPECT_FALSE(e.program.isEmpty());
        EXPECT_TRUE(e.time.isValid());
        EXPECT_EQ(e.status, payroll::ChangeStatus::Applied);
        EXPECT_EQ(e.id, lines.size());
    }
}

TEST_F(Journal, RowsAddedAndRemovedAreRecordedWhole)
{
    // A base without one TRCT line: the removal, then the seeding.
    payroll::Table trct(QStringLiteral("TabRubricaTRCT.DB"));
    trct.setFolder(folder());
    trct.open();
    ASSERT_TRUE(trct.locate("TRCT", "104.1"));
    trct.remove();
    EXPECT_EQ(maintenance::seedTrctCodes(folder()), 1);

    payroll::Table codes(QStringLiteral("TabRubricas.DB"));
    codes.setFolder(folder());
    codes.open();
    maintenance::insertNewCode(codes, maintenance::CodeKind::Descontos, "350");
    codes.post();

    const QVector<payroll::JournalEntry> lines = history();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].table, "TabRubricaTRCT");
    EXPECT_EQ(lines[2].field, "*");
    EXPECT_TRUE(lines[2].rowAfter.isEmpty());
    EXPECT_EQ(lines[2].status, payroll::ChangeStatus::ChangedLater);  // the seeding put it back
    EXPECT_EQ(lines[1].keyText(), "TRCT=104.1");
    EXPECT_EQ(lines[1].rowBefore.size(), 0);
    EXPECT_EQ(lines[1].status, payroll::ChangeStatus::Applied);
    EXPECT_EQ(lines[0].table, "TabRubricas");
    EXPECT_EQ(lines[0].keyText(), "Codigo=350");
    const QStringList row = maintenance::historyLines(folder()).value().first().cells;
    EXPECT_TRUE(row.value(8).contains("Desconto=S")) << row.value(8).toStdString();
    EXPECT_EQ(row.value(6), "(inclusão)");
}

TEST_F(Journal, UndoPutsTheFilesBackByteForByte)
{
    struct Case {
        const char *name;
        std::function<void(Journal &)> write;
        bool inPlace;
    };
    const Case cases[] = {
        {"a field in place", [](Journal &j) { ASSERT_EQ(j.setEmployee("DT_AFAST=15/03/2024").exitCode, 0); }, true},
        {"a row added",
         [](Journal &j) {
             payroll::Table codes(QStringLiteral("TabRubricas.DB"));
             codes.setFolder(j.folder());
             codes.open();
             maintenance::insertNewCode(codes, maintenance::CodeKind::Externa, "150");
             codes.post();
         },
         false},
        {"a row removed",
         [](Journal &j) {
             payroll::Table trct(QStringLiteral("TabRubricaTRCT.DB"));
             trct.setFolder(j.folder());
             trct.open();
             ASSERT_TRUE(trct.locate("TRCT", "116"));
             trct.remove();
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, QByteArray> before = tables();
        QMap<QString, QVector<QStringList>> beforeRows;
        for (const QString &name : before.keys())
            if (name.endsWith(".DB"))
                beforeRows.insert(name, fixture::readWithPxlib(path(name)));
        c.write(*this);
        ASSERT_NE(tables(), before);
        const qint64 id = history().first().id;
        const CliRun run = cli({"desfazer", "--id", QString::number(id)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.lines, QStringList{QString("Alteração %1 desfeita.").arg(id)});
        if (c.inPlace) {
            EXPECT_EQ(tables(), before);
        } else {
            // A table rewritten has new pointer bytes in its file headers,
            // which pxlib fills from memory; everything past them is back.
            const QMap<QString, QByteArray> after = tables();
            ASSERT_EQ(after.keys(), before.keys());
            for (const QString &name : before.keys()) {
                SCOPED_TRACE(name.toStdString());
                const QByteArray &was = before[name];
                const int header = quint8(was.at(2)) | quint8(was.at(3)) << 8;
                EXPECT_EQ(after[name].size(), was.size());
                EXPECT_EQ(after[name].mid(header), was.mid(header));
                if (name.endsWith(".DB")) {
                    EXPECT_EQ(fixture::readWithPxlib(path(name)), beforeRows.value(name));
                }
            }
        }
        // The undo is a change of its own, and the change shows as undone.
        const QVector<payroll::JournalEntry> lines = history();
        EXPECT_EQ(lines.first().undoes, id);
        EXPECT_EQ(lines.value(1).status, payroll::ChangeStatus::Undone);
    }
}

TEST_F(Journal, ThreeChangesToOneRowUndoneNewestFirst)
{
    const QMap<QString, QByteArray> before = tables();
    ASSERT_EQ(setEmployee("DT_AFAST=15/03/2024").exitCode, 0);
    ASSERT_EQ(setEmployee("CEP=01310100").exitCode, 0);
    ASSERT_EQ(setEmployee("DT_AFAST=20/03/2024").exitCode, 0);
    ASSERT_EQ(history().size(), 3);
    for (const int id : {3, 2, 1}) {
        SCOPED_TRACE(id);
        const CliRun run = cli({"desfazer", "--id", QString::number(id)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    EXPECT_EQ(tables(), before);
    const CliRun listed = cli({"historico"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    ASSERT_EQ(listed.lines.size(), 7);
    EXPECT_EQ(listed.lines.first().split('\t'), maintenance::historyColumns());
    for (int line = 4; line <= 6; ++line)
        EXPECT_EQ(listed.lines[line].split('\t').value(9), "desfeita") << listed.lines[line].toStdString();
}

TEST_F(Journal, AnUndoIsRefusedWhenTheFieldChangedSince)
{
    ASSERT_EQ(setEmployee("DT_AFAST=15/03/2024").exitCode, 0);
    ASSERT_EQ(setEmployee("DT_AFAST=20/03/2024").exitCode, 0);
    const QMap<QString, QByteArray> before = tables();
    const QByteArray journal = journalBytes();
    const CliRun run = cli({"desfazer", "--id", "1"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("foi alterado depois")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("nada foi alterado")) << run.err.toStdString();
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(journalBytes(), journal);
    EXPECT_EQ(history().last().status, payroll::ChangeStatus::ChangedLater);

    // A line naming a table outside the folder finds nothing there.
    QTemporaryDir outside;
    writeCompanyInto(outside.path());
    const QString climbing = QDir(folder()).relativeFilePath(QDir(outside.path()).filePath("CADFUN"));
    QByteArray forged = journalBytes().split('\n').value(1);
    forged.replace("\"tabela\":\"CADFUN\"", "\"tabela\":\"" + climbing.toUtf8() + "\"");
    QFile file(payroll::journalPath(folder()));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(forged + "\n");
    file.close();
    const QByteArray outsideBefore = [&] {
        QFile f(QDir(outside.path()).filePath("CADFUN.DB"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const CliRun refused = cli({"desfazer", "--id", "3"});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains("a tabela não está na pasta")) << refused.err.toStdString();
    QFile outsideNow(QDir(outside.path()).filePath("CADFUN.DB"));
    ASSERT_TRUE(outsideNow.open(QIODevice::ReadOnly));
    EXPECT_EQ(outsideNow.readAll(), outsideBefore);

    // An unknown change, or no number, is said so.
    EXPECT_NE(cli({"desfazer", "--id", "9"}).exitCode, 0);
    EXPECT_EQ(cli({"desfazer", "--id", "x"}).exitCode, 2);
}

TEST_F(Journal, AWriteThatFailedAfterItsLineShowsNotApplied)
{
    payroll::Table codes(QStringLiteral("TabRubricas.DB"));
    codes.setFolder(folder());
    codes.open();
    maintenance::insertNewCode(codes, maintenance::CodeKind::Externa, "150");
    const QMap<QString, QByteArray> before = tables();
    payroll::faults::setFailurePoint(payroll::faults::FailAt::TempWritten);
    EXPECT_THROW(codes.post(), payroll::DatabaseError);
    payroll::faults::setFailurePoint(payroll::faults::FailAt::Nothing);
    EXPECT_EQ(tables(), before);
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().status, payroll::ChangeStatus::NotApplied);
    const CliRun listed = cli({"historico"});
    EXPECT_EQ(listed.lines.value(1).split('\t').value(9), "não aplicada");
    EXPECT_NE(cli({"desfazer", "--id", "1"}).exitCode, 0);
    EXPECT_EQ(tables(), before);

    // Stored at last, the same change is applied.
    codes.post();
    EXPECT_EQ(history().first().status, payroll::ChangeStatus::Applied);
}

TEST_F(Journal, AWriteKilledAfterItsLineLosesNothingAndShowsNotApplied)
{
    const QMap<QString, QByteArray> before = tables();
    {
        payroll::Table codes(QStringLiteral("TabRubricas.DB"));
        codes.setFolder(folder());
        codes.open();
        maintenance::insertNewCode(codes, maintenance::CodeKind::Externa, "150");
        payroll::faults::setFailurePoint(payroll::faults::FailAt::TempWritten, 0, payroll::faults::Failure::Crash);
        EXPECT_THROW(codes.post(), payroll::faults::SimulatedCrash);
        payroll::faults::setFailurePoint(payroll::faults::FailAt::Nothing);
    }
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().status, payroll::ChangeStatus::NotApplied);
    EXPECT_EQ(cli({"historico"}).lines.value(1).split('\t').value(9), "não aplicada");

    // The next write of the table settles what the killed one left, and is
    // journaled after it.
    ASSERT_EQ(cli({"relacionar", "--hcodigo", "001", "--trct", "116"}).exitCode, 0);
    payroll::Table codes(QStringLiteral("TabRubricas.DB"));
    codes.setFolder(folder());
    codes.open();
    ASSERT_TRUE(codes.locate("Codigo", "004"));
    codes.setValue("Percentual", "S");
    codes.post();
    const QVector<payroll::JournalEntry> lines = history();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].status, payroll::ChangeStatus::Applied);
    EXPECT_EQ(lines[2].status, payroll::ChangeStatus::NotApplied);
    EXPECT_TRUE(payroll::switchLeftovers(path("TabRubricas.DB")).isEmpty());
    EXPECT_EQ(tables().value("TabRubricas.px").size(), before.value("TabRubricas.px").size());
}

TEST_F(Journal, TheHistoryIsFilteredByTableAndDate)
{
    ASSERT_EQ(setEmployee("DT_AFAST=15/03/2024").exitCode, 0);
    ASSERT_EQ(cli({"relacionar", "--hcodigo", "001", "--trct", "116"}).exitCode, 0);
    CliRun run = cli({"historico", "--tabela", "cadfun"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_EQ(run.lines[1].split('\t').value(4), "CADFUN");
    run = cli({"historico", "--desde", QDate::currentDate().addDays(1).toString("dd/MM/yyyy")});
    EXPECT_EQ(run.lines.size(), 1);
    run = cli({"historico", "--desde", QDate::currentDate().toString("dd/MM/yyyy")});
    EXPECT_EQ(run.lines.size(), 3);
    EXPECT_EQ(run.lines[1].split('\t').value(4), "HISTFP");  // newest first
    EXPECT_EQ(cli({"historico", "--desde", "31/02/2024"}).exitCode, 2);
}

TEST_F(Journal, AWholeTableRewrittenIsRecordedRowByRowAndUndoneInReverse)
{
    // A table without key: its rows are found by all their fields.
    QTemporaryDir other;
    m_folder = other.path();
    const QString db = path("NOTAS.DB");
    const payroll::TableDefinition definition{
        {{"CODIGO", payroll::FieldKind::Alpha, 3}, {"VALOR", payroll::FieldKind::Number, 0}}, 0};
    const QVector<payroll::Row> rows = {{"001", 10.5}, {"002", 20.0}, {"003", QVariant()}};
    payroll::createTable(db, definition, rows);
    const QVector<payroll::Row> original = payroll::readRows(db);

    payroll::rewriteTable(db, {{"001", 11.25}, {"003", QVariant()}, {"004", 0.0}});
    const QVector<payroll::JournalEntry> lines = history();
    // 003 is kept; a row of another content is a removal and an addition.
    ASSERT_EQ(lines.size(), 4);
    const QStringList removed = {lines[3].keyText(), lines[2].keyText()};
    EXPECT_EQ(removed, QStringList({"CODIGO=001, VALOR=10.5", "CODIGO=002, VALOR=20"}));
    const QStringList added = {lines[1].keyText(), lines[0].keyText()};
    EXPECT_EQ(added, QStringList({"CODIGO=001, VALOR=11.25", "CODIGO=004, VALOR=0"}));
    for (const payroll::JournalEntry &e : lines) {
        EXPECT_EQ(e.field, "*");
        EXPECT_EQ(e.rowAfter.isEmpty(), e.id <= 2) << e.id;
        EXPECT_EQ(e.status, payroll::ChangeStatus::Applied) << e.id;
    }

    for (const payroll::JournalEntry &e : lines) {
        SCOPED_TRACE(e.id);
        payroll::undoChange(folder(), e.id);
    }
    QVector<payroll::Row> now = payroll::readRows(db);
    auto byCode = [](const payroll::Row &a, const payroll::Row &b) { return a[0].toString() < b[0].toString(); };
    std::sort(now.begin(), now.end(), byCode);
    QVector<payroll::Row> expected = original;
    std::sort(expected.begin(), expected.end(), byCode);
    EXPECT_EQ(now, expected);
    m_folder.clear();
}

TEST_F(Journal, AJournalThatCannotBeWrittenRefusesTheWrite)
{
    struct Case {
        const char *name;
        std::function<void(Journal &)> spoil;
        const char *reason;
    };
    const Case cases[] = {
        {"name taken by a folder", [](Journal &j) { ASSERT_TRUE(QDir().mkpath(payroll::journalPath(j.folder()))); },
         "uma pasta"},
        {"failing write", [](Journal &) { payroll::faults::setFailurePoint(payroll::faults::FailAt::JournalWritten); },
         "falha simulada"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir other;
        m_folder = other.path();
        writeCompanyInto(m_folder);
        c.spoil(*this);
        const QMap<QString, QByteArray> before = tables();
        const CliRun run = setEmployee("DT_AFAST=15/03/2024");
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains("diário de alterações")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        EXPECT_EQ(tables(), before);
        payroll::faults::setFailurePoint(payroll::faults::FailAt::Nothing);
        m_folder.clear();
    }
}

TEST_F(Journal, AFullDiskRefusesTheWriteThatWouldHaveFitInPlace)
{
    SmallDisk disk(16 * 1024 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << disk.why().toStdString();
    m_folder = QDir(disk.path()).filePath("EMP01");
    ASSERT_TRUE(QDir().mkpath(m_folder));
    writeCompanyInto(m_folder);
    const QMap<QString, QByteArray> before = tables();
    // Room for our lock file, none for the journal.
    ASSERT_TRUE(disk.fillLeaving(4096));
    const CliRun run = setEmployee("DT_AFAST=15/03/2024");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("diário de alterações")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("nada foi alterado")) << run.err.toStdString();
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(journalBytes().isEmpty());
}

}  // namespace
