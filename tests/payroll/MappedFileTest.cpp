// Tables are read from files mapped into memory: a file cut, grown or
// replaced while it is held is read again once, or refused as changed,
// never half of two states. The changes are made through the reading
// seam, at the moments a table is checked, not by timing.

#include "support/PxTables.h"

#include "core/SystemFiles.h"
#include "payroll/Database.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace payroll;

namespace {

const QVector<fixture::Column> kColumns = {{"CODFUN", pxfAlpha, 6}, {"VALOR", pxfNumber}};

QVector<Row> rowsOf(int count, double base)
{
    QVector<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QString::number(i + 1).rightJustified(6, '0'), base + i});
    return rows;
}

bool cutLastBytes(const QString &path, qint64 bytes)
{
    QFile file(path);
    return file.resize(file.size() - bytes);
}

bool appendZeros(const QString &path, qint64 bytes)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(QByteArray(bytes, '\0')) == bytes;
}

// Writes another table beside the file and renames it into its place.
bool replaceByRename(const QString &path, const QVector<Row> &rows)
{
    const QString temporary = path + ".novo";
    fixture::writeTable(temporary, kColumns, rows);
    int error = 0;
    return core::replaceFile(temporary, path, error);
}

// A change made at the first `times` moments of reading (0: at every one),
// and employee 000010's value read after it (-1: refused as changed).
struct ChangeCase {
    const char *name;
    std::function<bool(const QString &)> step;
    int times;
    double expected;
};

class MappedTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
        path = folder + "/OCORRENC.DB";
        fixture::writeTable(path, kColumns, rowsOf(600, 0));  // several blocks
    }
    void TearDown() override { faults::setWhileReading({}); }

    // The step runs at the first `times` moments of reading (0: always).
    void changeWhileReading(std::function<bool(const QString &)> step, int times)
    {
        auto calls = std::make_shared<int>(0);
        faults::setWhileReading([=, this](const QString &file) {
            if (file != path || (times > 0 && *calls >= times))
                return;
            ++*calls;
            ASSERT_TRUE(step(file));
        });
    }

    double sumOf(const QString &code)
    {
        const auto query = openQuery(folder, {"SELECT SUM(VALOR) S FROM Ocorrenc WHERE CODFUN = ?"}, {code});
        return query->number("S");
    }

    // Employee 000010's value is `expected`, or (-1) the query is refused
    // because the table changed while it was read.
    void expectValueOfTenth(double expected)
    {
        if (expected >= 0) {
            EXPECT_EQ(sumOf("000010"), expected);
            return;
        }
        try {
            sumOf("000010");
            ADD_FAILURE() << "usou uma tabela que mudou durante a leitura";
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.message().contains("mudou enquanto era lida")) << error.what();
            EXPECT_TRUE(error.message().contains("OCORRENC.DB")) << error.what();
        }
    }

    QTemporaryDir dir;
    QString folder;
    QString path;
};

// The table is first read while the file changes under it.
TEST_F(MappedTables, AChangeWhileTheTableIsReadReadsItOnceMore)
{
    const ChangeCase cases[] = {
        {"acrescido uma vez", [](const QString &f) { return appendZeros(f, 4096); }, 1, 9},
        {"trocado por outro uma vez", [](const QString &f) { return replaceByRename(f, rowsOf(50, 100)); }, 1, 109},
        {"cortado uma vez", [](const QString &f) { return cutLastBytes(f, 1000); }, 1, -1},
        {"acrescido sempre", [](const QString &f) { return appendZeros(f, 4096); }, 0, -1},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::writeTable(path, kColumns, rowsOf(600, 0));
        Database::at(folder)->invalidate("OCORRENC");
        changeWhileReading(c.step, c.times);
        expectValueOfTenth(c.expected);
        faults::setWhileReading({});
    }
}

// The table was read before; the file changes while a statement reads its rows.
TEST_F(MappedTables, AChangeWhileAStatementRunsRunsItOnceMore)
{
    const ChangeCase cases[] = {
        // The statement read the file whole and in one state: the new one
        // is for the next statement.
        {"trocado por outro", [](const QString &f) { return replaceByRename(f, rowsOf(50, 100)); }, 1, 9},
        {"acrescido uma vez", [](const QString &f) { return appendZeros(f, 4096); }, 1, 9},
        {"cortado uma vez", [](const QString &f) { return cutLastBytes(f, 1000); }, 1, -1},
        {"acrescido sempre", [](const QString &f) { return appendZeros(f, 4096); }, 0, -1},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::writeTable(path, kColumns, rowsOf(600, 0));
        Database::at(folder)->invalidate("OCORRENC");
        ASSERT_EQ(sumOf("000010"), 9);
        changeWhileReading(c.step, c.times);
        expectValueOfTenth(c.expected);
        faults::setWhileReading({});
    }
    // Once the file holds still, it is read as it is now.
    replaceByRename(path, rowsOf(50, 100));
    EXPECT_EQ(sumOf("000010"), 109);
}

// A scan that saw the file change under it starts afresh once, when its
// visitor can start again, and is refused when the file changes again.
TEST_F(MappedTables, AScanThatSawTheFileChangeStartsAfreshOnce)
{
    // The employee is not the leading field: found as a statement finds it.
    const QString entries = folder + "/ENTRIES.DB";
    const QVector<fixture::Column> columns = {{"ANO", pxfAlpha, 4}, {"CODFUN", pxfAlpha, 6}, {"VALOR", pxfNumber}};
    QVector<Row> rows;
    for (int i = 0; i < 600; ++i)
        rows.append({"2024", QString::number(i % 3 + 1).rightJustified(6, '0'), double(i)});
    struct Case {
        const char *name;
        int passesChanging;
        bool restartable;
        double expected;  // -1: refused as changed
    };
    const Case cases[] = {
        {"mudou uma vez", 1, true, 59700},
        {"mudou de novo", 2, true, -1},
        {"sem recomeço", 1, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fixture::writeTable(entries, columns, rows);
        const auto db = Database::at(folder);
        db->invalidate("ENTRIES");
        double sum = 0;
        int passes = 1;
        bool changed = false;
        const auto visit = [&](const ScannedRecord &record) {
            sum += record.number(0);
            if (!changed && passes <= c.passesChanging)
                changed = appendZeros(entries, 4096);
        };
        const auto restart = [&] {
            sum = 0;
            ++passes;
            changed = false;
        };
        try {
            db->scanRecords("ENTRIES", {{"CODFUN", "000001"}}, {"VALOR"}, visit,
                            c.restartable ? std::function<void()>(restart) : std::function<void()>());
            EXPECT_EQ(sum, c.expected);
            EXPECT_EQ(passes, 2);
        } catch (const DatabaseError &error) {
            EXPECT_EQ(c.expected, -1) << error.what();
            EXPECT_TRUE(error.message().contains("\"ENTRIES.DB\"")) << error.what();
            EXPECT_TRUE(error.message().contains("mudou enquanto era lida")) << error.what();
        }
    }
}

// A mapped file and one read whole hold the same bytes; a rename over the
// name leaves the held bytes as they were, a change in place shows in the
// open file's stamp.
TEST(ReadOnlyFile, MappedAndCopiedAgreeAndNoticeChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("T.DB");
    for (const auto how : {core::ReadOnlyFile::How::MapWhereLocal, core::ReadOnlyFile::How::Copy}) {
        ASSERT_TRUE(replaceByRename(path, rowsOf(300, 0)));
        QFile whole(path);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray expected = whole.readAll();
        whole.close();
        core::ReadOnlyFile file;
        int error = 0;
        ASSERT_EQ(file.open(path, qint64(1) << 30, how, error), core::ReadOnlyFile::Problem::None);
        EXPECT_EQ(QByteArray(file.data(), file.size()), expected);
        // Pages given back come back from the system's cache as they were.
        file.expect(core::ReadOnlyFile::Reading::Pass);
        file.givePagesBack();
        file.expect(core::ReadOnlyFile::Reading::Lookups);
        EXPECT_EQ(QByteArray(file.data(), file.size()), expected);
        core::FileStamp now;
        ASSERT_TRUE(file.currentStamp(now));
        EXPECT_EQ(now, file.stamp());
        ASSERT_TRUE(appendZeros(path, 2048));
        ASSERT_TRUE(file.currentStamp(now));
        EXPECT_NE(now, file.stamp()) << "mudança no lugar";
        ASSERT_TRUE(replaceByRename(path, rowsOf(10, 5)));
        EXPECT_EQ(QByteArray(file.data(), file.size()).left(expected.size()), expected)
            << "os bytes abertos continuam os mesmos";
    }
    core::ReadOnlyFile none;
    int error = 0;
    EXPECT_EQ(none.open(dir.filePath("NADA.DB"), 1024, core::ReadOnlyFile::How::MapWhereLocal, error),
              core::ReadOnlyFile::Problem::Missing);
    EXPECT_EQ(none.open(dir.path(), 1024, core::ReadOnlyFile::How::MapWhereLocal, error),
              core::ReadOnlyFile::Problem::NotRegular);
    EXPECT_EQ(none.open(path, 16, core::ReadOnlyFile::How::MapWhereLocal, error),
              core::ReadOnlyFile::Problem::TooLarge);
}

}  // namespace

// An index groups records by their key: past 65535 distinct keys its group
// numbers take 32 bits, and keys longer than eight bytes are grouped by
// their bytes; both find exactly the records a plain comparison finds.
TEST(ColumnIndexes, ManyDistinctKeysAndLongKeysFindTheirRecords)
{
    QTemporaryDir dir;
    const TableDefinition definition{
        {{"CODIGO", FieldKind::Alpha, 8}, {"NOME", FieldKind::Alpha, 12}, {"VALOR", FieldKind::Number, 0}}, 0};
    QVector<Row> rows;
    constexpr int kRows = 70000;
    for (int i = 0; i < kRows; ++i)
        rows.append({QString::number(i).rightJustified(8, '0'),
                     QStringLiteral("NOME%1").arg(i % 70001, 8, 10, QChar('0')), double(i)});
    rows.append({QString(), QStringLiteral("SEMCODIGO"), 1.0});  // an empty key is in no group
    createTable(dir.filePath("GRANDE.DB"), definition, rows);
    for (const int wanted : {0, 65534, 65535, 65536, kRows - 1}) {
        SCOPED_TRACE(wanted);
        const QString code = QString::number(wanted).rightJustified(8, '0');
        const QString name = QStringLiteral("NOME%1").arg(wanted, 8, 10, QChar('0'));
        const auto byCode = openQuery(dir.path(), {"SELECT VALOR FROM Grande WHERE CODIGO = ?"}, {code});
        ASSERT_EQ(byCode->rowCount(), 1);
        EXPECT_EQ(byCode->number("VALOR"), wanted);
        const auto byName = openQuery(dir.path(), {"SELECT VALOR FROM Grande WHERE NOME = ?"}, {name});
        ASSERT_EQ(byName->rowCount(), 1);
        EXPECT_EQ(byName->number("VALOR"), wanted);
        const auto both = openQuery(dir.path(), {"SELECT COUNT(*) N FROM Grande WHERE NOME = ? AND CODIGO = ?"},
                                    {name, code});
        EXPECT_EQ(both->number("N"), 1);
    }
    EXPECT_EQ(openQuery(dir.path(), {"SELECT COUNT(*) N FROM Grande WHERE CODIGO = ?"}, {QString()})->number("N"), 0);
    EXPECT_EQ(openQuery(dir.path(), {"SELECT COUNT(*) N FROM Grande WHERE CODIGO = ?"}, {"0000000"})->number("N"), 0)
        << "um prefixo não é a chave";
}
