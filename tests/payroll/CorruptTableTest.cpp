// A damaged table file, truncated or with flipped bits, opened through
// payroll::Table gives a DatabaseError naming the table and the folder, or
// reads; it never crashes nor hangs. Each case runs in a child process so a
// crash fails the case instead of killing the test runner.

#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "tools/DemoBase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <random>

namespace {

enum ChildResult { Read = 0, RefusedWithContext = 1, RefusedWithoutContext = 2, OtherException = 3 };

int readWithTheWriterToo(const QString &folder, const QString &table);
int readThroughDataset(const QString &folder, const QString &table);

// Runs in the child: opens the table and reads every field of every row,
// through the dataset and through the writer's own reading.
int openAndReadAll(const QString &folder, const QString &table)
{
    const int result = readThroughDataset(folder, table);
    return result == Read || result == RefusedWithContext ? readWithTheWriterToo(folder, table) : result;
}

int readWithTheWriterToo(const QString &folder, const QString &table)
{
    try {
        payroll::readRows(QDir(folder).filePath(table));
        payroll::readDefinition(QDir(folder).filePath(table));
        return Read;
    } catch (const payroll::DatabaseError &error) {
        const bool named = error.message().contains(QFileInfo(table).completeBaseName())
                        && error.message().contains(QDir::toNativeSeparators(folder));
        return named ? RefusedWithContext : RefusedWithoutContext;
    } catch (...) {
        return OtherException;
    }
}

int readThroughDataset(const QString &folder, const QString &table)
{
    try {
        payroll::Table dataset(table);
        dataset.setFolder(folder);
        dataset.open();
        for (dataset.first(); !dataset.eof(); dataset.next()) {
            for (const payroll::FieldInfo &field : dataset.fields())
                dataset.text(field.name);
            if (dataset.recNo() == dataset.rowCount() - 1)
                break;
        }
        return Read;
    } catch (const payroll::DatabaseError &error) {
        const QString message = error.message();
        const bool named = message.contains(QFileInfo(table).completeBaseName(), Qt::CaseInsensitive)
                        && message.contains(QDir::toNativeSeparators(folder));
        return named ? RefusedWithContext : RefusedWithoutContext;
    } catch (...) {
        return OtherException;
    }
}

// Empty when the child read the table or refused it properly; else how it
// failed or died.
QString runInChild(const std::function<int()> &work, const QString &table)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(10);  // a hang fails the case too
        _exit(work());
    }
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    waitpid(child, &status, 0);
    if (qEnvironmentVariableIsSet("QUIRAVO_SLOW_CASES") && clock.elapsed() > 300)
        fprintf(stderr, "lento %lld ms: %s\n", clock.elapsed(), qPrintable(table));
    if (WIFSIGNALED(status))
        return QString("morreu com o sinal %1").arg(WTERMSIG(status));
    const int code = WEXITSTATUS(status);
    if (code == Read || code == RefusedWithContext)
        return {};
    return code == RefusedWithoutContext ? "erro sem nome da tabela e da pasta" : "exceção que não é DatabaseError";
}

class CorruptTable : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_install = new QTemporaryDir;
        demo::writeDemoInstall(QUIRAVO_DATA_DIR, s_install->path());
    }
    static void TearDownTestSuite()
    {
        delete s_install;
        s_install = nullptr;
    }

    static QStringList demoTables()
    {
        QStringList tables;
        QDirIterator it(s_install->path(), {"*.DB"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            tables.append(it.next());
        tables.sort();
        return tables;
    }

    // Puts a damaged copy of the table (with its intact index) into a fresh
    // folder and opens it in a child process.
    static QString tryDamaged(const QString &dbPath, const QByteArray &content, const QString &label)
    {
        QTemporaryDir folder;
        const QString copy = QDir(folder.path()).filePath(QFileInfo(dbPath).fileName());
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            return "não foi possível preparar a cópia";
        out.close();
        const QString index = payroll::primaryIndexPath(dbPath);
        if (QFile::exists(index))
            QFile::copy(index, QDir(folder.path()).filePath(QFileInfo(index).fileName()));
        const QString table = QFileInfo(dbPath).fileName();
        const QString failure = runInChild([&] { return openAndReadAll(folder.path(), table); }, table);
        return failure.isEmpty() ? QString() : label + ": " + failure;
    }

    // One copy of each kind of table: the first company's, and the register.
    static QStringList oneOfEachTable()
    {
        QStringList tables;
        for (const QString &path : demoTables())
            if (path.contains("/EMP01/") || path.endsWith("empresaFolha.DB"))
                tables.append(path);
        return tables;
    }

    static QTemporaryDir *s_install;
};

QTemporaryDir *CorruptTable::s_install = nullptr;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(CorruptTableHarness, ACrashOrAHangInTheChildIsReported)
{
    EXPECT_TRUE(runInChild([] { std::abort(); return 0; }, "X").contains("sinal"));
    EXPECT_FALSE(runInChild([] { return int(OtherException); }, "X").isEmpty());
    EXPECT_TRUE(runInChild([] { return int(Read); }, "X").isEmpty());
}

TEST_F(CorruptTable, EveryDemoTableIsFoundAndReadsIntact)
{
    const QStringList tables = demoTables();
    EXPECT_GE(tables.size(), 26);
    for (const QString &path : tables)
        EXPECT_EQ(tryDamaged(path, fileBytes(path), "intacta"), QString()) << path.toStdString();
}

TEST_F(CorruptTable, TruncatedCopiesAreRefusedWithoutCrashing)
{
    const QStringList tables = oneOfEachTable();
    EXPECT_EQ(tables.size(), 12);
    for (const QString &path : tables) {
        const QByteArray bytes = fileBytes(path);
        const qsizetype cuts[] = {0, 1, 40, 120, 1024, 2047, 2048, 2054, bytes.size() / 2, bytes.size() - 1};
        for (qsizetype cut : cuts) {
            if (cut < 0 || cut >= bytes.size())
                continue;
            const QString failure = tryDamaged(path, bytes.left(cut), QString("cortada em %1").arg(cut));
            EXPECT_TRUE(failure.isEmpty()) << path.toStdString() << " " << failure.toStdString();
        }
    }
}

TEST_F(CorruptTable, BitFlippedCopiesAreRefusedOrReadWithoutCrashing)
{
    std::mt19937 random(20231010);
    for (const QString &path : oneOfEachTable()) {
        const QByteArray bytes = fileBytes(path);
        // The header fields that steer reading, the first field descriptions,
        // the first data block's head, and a few places anywhere.
        QVector<qsizetype> places = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x0A, 0x0C, 0x0D, 0x0E,
                                     0x10, 0x21, 0x22, 0x38, 0x39, 0x78, 0x79, 0x7A, 0x800, 0x801, 0x804, 0x805};
        for (int i = 0; i < 6; ++i)
            places.append(qsizetype(random() % bytes.size()));
        for (qsizetype place : places) {
            if (place >= bytes.size())
                continue;
            for (unsigned char mask : {0x80, 0xFF}) {
                QByteArray damaged = bytes;
                damaged[place] = char(damaged[place] ^ mask);
                const QString failure =
                    tryDamaged(path, damaged, QString("byte %1 com máscara %2").arg(place).arg(mask));
                EXPECT_TRUE(failure.isEmpty()) << path.toStdString() << " " << failure.toStdString();
            }
        }
    }
}

// The tables Quiravo writes, with a text field that is no key.
struct MaintainedTable {
    const char *file;
    const char *field;
};
const MaintainedTable kMaintained[] = {
    {"TabRubricas.DB", "Desc"}, {"TabRubricaTRCT.DB", "Descricao"}, {"HISTFP.DB", "HNOME"}, {"CADFUN.DB", "NOME"}};

// Runs in the child: reads the table, then changes a text field of its first
// row and posts it, then reads it again.
int readEditAndReadAgain(const QString &folder, const QString &table, const QString &field)
{
    const int read = readThroughDataset(folder, table);
    if (read != Read)
        return read;
    try {
        payroll::Table dataset(table);
        dataset.setFolder(folder);
        dataset.open();
        dataset.first();
        dataset.edit();
        dataset.setValue(field, QStringLiteral("ALTERADO"));
        dataset.post();
    } catch (const payroll::DatabaseError &error) {
        const bool named = error.message().contains(QFileInfo(table).completeBaseName(), Qt::CaseInsensitive)
                        && error.message().contains(QDir::toNativeSeparators(folder));
        return named ? RefusedWithContext : RefusedWithoutContext;
    } catch (...) {
        return OtherException;
    }
    return readThroughDataset(folder, table);
}

// A damaged primary index beside an intact table: reading does not need it,
// and a write either rebuilds a sound index or is refused with the table's
// name; never a crash. The data file itself is never damaged by the attempt.
TEST_F(CorruptTable, DamagedIndexesNeverCrashAReadOrAWrite)
{
    const QString company = QDir(s_install->path()).filePath("demo/C/LUMERA/EMP01");
    for (const MaintainedTable &t : kMaintained) {
        const QString source = QDir(company).filePath(t.file);
        const QString index = payroll::primaryIndexPath(source);
        ASSERT_TRUE(QFile::exists(index)) << index.toStdString();
        const QByteArray bytes = fileBytes(index);
        QVector<QByteArray> damages = {QByteArray(), bytes.left(bytes.size() / 2), bytes.left(0x78)};
        for (qsizetype place : {qsizetype(0x00), qsizetype(0x04), qsizetype(0x06), qsizetype(0x21), bytes.size() - 1}) {
            QByteArray flipped = bytes;
            flipped[place] = char(flipped[place] ^ 0xFF);
            damages.append(flipped);
        }
        for (int i = 0; i < damages.size(); ++i) {
            QTemporaryDir folder;
            const QString db = QDir(folder.path()).filePath(QFileInfo(source).fileName());
            ASSERT_TRUE(QFile::copy(source, db));
            QFile out(QDir(folder.path()).filePath(QFileInfo(index).fileName()));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(damages[i]);
            out.close();
            const QString table = QFileInfo(db).fileName();
            const QString failure =
                runInChild([&] { return readEditAndReadAgain(folder.path(), table, t.field); }, table);
            EXPECT_TRUE(failure.isEmpty()) << t.file << " dano " << i << ": " << failure.toStdString();
        }
    }
}

}  // namespace
