// A damaged table file, truncated, with flipped bits or with extreme header
// values, goes through both ways in: reading it (payroll::Table, through the
// table cache) and the writer's own reading (readRows, and a write beside
// it). Both give the same verdict: the table reads, or it is refused with
// the same DatabaseError naming the table file and the folder. A write on a
// refused table is refused with that message and leaves the files as they
// were. Nothing crashes nor hangs: each case runs in a child process.

#include "BothWays.h"
#include "ChildProcess.h"

#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "support/QStringPrinter.h"
#include "tools/DemoBase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

using namespace bothways;

TEST(ChildProcessHarness, ACrashOrAHangInTheChildIsReported)
{
    EXPECT_TRUE(childprocess::run([] {
                    std::abort();
                    return QString();
                }).contains("sinal"));
    EXPECT_TRUE(childprocess::run(
                    [] {
                        for (;;)
                            pause();
                        return QString();
                    },
                    1)
                    .contains("não terminou"));
    EXPECT_EQ(childprocess::run([] { return QString("falhou"); }), "falhou");
    EXPECT_TRUE(childprocess::run([] { return QString(); }).isEmpty());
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

    // One copy of each kind of table: the first company's, and the register.
    static QStringList oneOfEachTable()
    {
        QStringList tables;
        for (const QString &path : demoTables())
            if (path.contains("/EMP01/") || path.endsWith("empresaFolha.DB"))
                tables.append(path);
        return tables;
    }

    static QString company() { return QDir(s_install->path()).filePath("demo/C/LUMERA/EMP01"); }

    // Puts a damaged copy of the table (with its intact index) into a fresh
    // folder and reads and writes it in a child process. Empty when the
    // case holds.
    static QString tryDamaged(const QString &dbPath, const QByteArray &content, const QString &label,
                              const Expected &expected = {})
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
        const payroll::TableDefinition intact = payroll::readDefinition(dbPath);
        const payroll::Row firstRow = payroll::readRows(dbPath).value(0);
        const QString failure = childprocess::run(
            [&] { return readAndWrite(folder.path(), table, expected, intact, firstRow); });
        return failure.isEmpty() ? QString() : label + ": " + failure;
    }

    static QTemporaryDir *s_install;
};

QTemporaryDir *CorruptTable::s_install = nullptr;

TEST_F(CorruptTable, EveryDemoTableIsFoundAndReadsIntact)
{
    const QStringList tables = demoTables();
    EXPECT_GE(tables.size(), 26);
    for (const QString &path : tables)
        EXPECT_EQ(tryDamaged(path, fileBytes(path), "intacta", {Expected::Reads, {}}), QString()) << path.toStdString();
}

TEST_F(CorruptTable, TruncatedCopiesAreRefusedAlikeWithoutCrashing)
{
    const QStringList tables = oneOfEachTable();
    EXPECT_EQ(tables.size(), 12);
    for (const QString &path : tables) {
        const QByteArray bytes = fileBytes(path);
        const qsizetype cuts[] = {0, 1, 40, 120, 1024, 2047, 2048, 2054, bytes.size() / 2, bytes.size() - 1};
        for (qsizetype cut : cuts) {
            if (cut < 0 || cut >= bytes.size())
                continue;
            const QString failure = tryDamaged(path, bytes.left(cut), QString("cortada em %1").arg(cut),
                                               {Expected::Refused, {}});
            EXPECT_TRUE(failure.isEmpty()) << path.toStdString() << " " << failure.toStdString();
        }
    }
}

TEST_F(CorruptTable, BitFlippedCopiesAreRefusedAlikeOrReadWithoutCrashing)
{
    std::mt19937 random(20231010);
    for (const QString &path : oneOfEachTable()) {
        const QByteArray bytes = fileBytes(path);
        // The header fields that steer reading, the first field descriptions,
        // the first data block's head, and a few places anywhere.
        QVector<qsizetype> places = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x0A,  0x0C,  0x0D,  0x0E,
                                     0x10, 0x21, 0x22, 0x38, 0x39, 0x78, 0x79, 0x7A, 0x800, 0x801, 0x804, 0x805};
        for (int i = 0; i < 6; ++i)
            places.append(qsizetype(random() % bytes.size()));
        for (qsizetype place : places) {
            if (place >= bytes.size())
                continue;
            for (unsigned char mask : {0x80, 0xFF}) {
                QByteArray damaged = bytes;
                damaged[place] = char(damaged[place] ^ mask);
                const QString failure = tryDamaged(path, damaged,
                                                   QString("byte %1 com máscara %2").arg(place).arg(mask));
                EXPECT_TRUE(failure.isEmpty()) << path.toStdString() << " " << failure.toStdString();
            }
        }
    }
}

// One header value set to an extreme, at a fixed place or in the head of
// the first data block.
struct ExtremeValue {
    const char *name;
    int at;     // offset in the file, or in the first data block when inBlock
    int width;  // bytes, little-endian
    quint32 value;
    bool inBlock;
    const char *refusal;  // a part of the message; nullptr when the table still reads
};

const char *const kDamaged = "está danificada";
const char *const kNotATable = "não é uma tabela Paradox";
const char *const kVersion = "versão do Paradox que não pode ser lida";

const ExtremeValue kExtremeValues[] = {
    {"tamanho do registro 0", 0x00, 2, 0, false, kNotATable},
    {"tamanho do registro 1", 0x00, 2, 1, false, kDamaged},
    {"tamanho do registro 0xFFFF", 0x00, 2, 0xFFFF, false, kDamaged},
    {"cabeçalho 0", 0x02, 2, 0, false, kNotATable},
    {"cabeçalho sem o de dados", 0x02, 2, 0x58, false, kDamaged},
    {"cabeçalho 0xFFFF", 0x02, 2, 0xFFFF, false, kDamaged},
    {"tipo de arquivo de índice", 0x04, 1, 1, false, kNotATable},
    {"tipo de arquivo 0xFF", 0x04, 1, 0xFF, false, kNotATable},
    {"bloco de 0 KB", 0x05, 1, 0, false, kNotATable},
    {"bloco de 5 KB", 0x05, 1, 5, false, kDamaged},
    {"bloco de 33 KB", 0x05, 1, 33, false, kNotATable},
    {"bloco de 255 KB", 0x05, 1, 0xFF, false, kNotATable},
    {"nenhum registro", 0x06, 4, 0, false, kDamaged},
    {"registros 0x7FFFFFFF", 0x06, 4, 0x7FFFFFFF, false, kDamaged},
    {"registros 0xFFFFFFFF", 0x06, 4, 0xFFFFFFFF, false, kDamaged},
    {"nenhum bloco", 0x0C, 2, 0, false, kDamaged},
    {"blocos 0xFFFF", 0x0C, 2, 0xFFFF, false, kDamaged},
    {"primeiro bloco 0", 0x0E, 2, 0, false, kDamaged},
    {"primeiro bloco 0xFFFF", 0x0E, 2, 0xFFFF, false, kDamaged},
    {"nenhum campo", 0x21, 2, 0, false, kNotATable},
    {"255 campos", 0x21, 2, 255, false, kDamaged},
    {"campos 0xFFFF", 0x21, 2, 0xFFFF, false, kNotATable},
    {"campos da chave 0xFFFF", 0x23, 2, 0xFFFF, false, kDamaged},
    {"senha", 0x25, 4, 0x01020304, false, "protegida por senha"},
    {"senha no cabeçalho de dados", 0x5C, 4, 0x01020304, false, "protegida por senha"},
    {"versão 0", 0x39, 1, 0, false, kVersion},
    {"versão 2", 0x39, 1, 2, false, kVersion},
    {"versão 13", 0x39, 1, 13, false, kVersion},
    {"versão 15", 0x39, 1, 15, false, kVersion},
    {"versão 0xFF", 0x39, 1, 0xFF, false, kVersion},
    {"código de página 0", 0x6A, 2, 0, false, nullptr},
    {"código de página 0xFFFF", 0x6A, 2, 0xFFFF, false, nullptr},
    {"próximo bloco 0xFFFF", 0, 2, 0xFFFF, true, kDamaged},
    {"próximo bloco o próprio", 0, 2, 1, true, kDamaged},
    {"último registro 0x7FFF", 4, 2, 0x7FFF, true, kDamaged},
    {"último registro -1", 4, 2, 0xFFFF, true, kDamaged},
    {"último registro -0x8000", 4, 2, 0x8000, true, kDamaged},
};

TEST_F(CorruptTable, ExtremeHeaderValuesAreRefusedAlikeBeforeAnyWrite)
{
    for (const char *file : {"CADFUN.DB", "TabRubricas.DB", "OCORRENC.DB"}) {
        const QString path = QDir(company()).filePath(file);
        const QByteArray bytes = fileBytes(path);
        const int headerSize = quint8(bytes[2]) | quint8(bytes[3]) << 8;
        for (const ExtremeValue &c : kExtremeValues) {
            QByteArray damaged = bytes;
            const int at = c.at + (c.inBlock ? headerSize : 0);
            for (int i = 0; i < c.width; ++i)
                damaged[at + i] = char((c.value >> (8 * i)) & 0xFF);
            const Expected expected = c.refusal ? Expected{Expected::Refused, QString::fromUtf8(c.refusal)}
                                                : Expected{Expected::Reads, {}};
            const QString failure = tryDamaged(path, damaged, QString::fromUtf8(c.name), expected);
            EXPECT_TRUE(failure.isEmpty()) << file << " " << failure.toStdString();
        }
    }
}

// A damaged primary index beside an intact table: its header is checked by
// the table reader before pxlib reads the entries (which it does trusting
// the header's counts), so the check of the index says what is wrong, in
// one message, and nothing crashes.
TEST_F(CorruptTable, DamagedIndexHeadersAreReportedWithoutCrashing)
{
    struct IndexCase {
        const char *name;
        int at;
        QByteArray bytes;  // written at `at`; empty: the file is cut there
    };
    const IndexCase cases[] = {
        {"registros 16", 0x06, QByteArray("\x10\x00", 2)},
        {"registros 0x7FFF", 0x06, QByteArray("\xff\x7f", 2)},
        {"registros 0xFFFFFFFF", 0x06, QByteArray("\xff\xff\xff\xff", 4)},
        {"nenhum registro", 0x06, QByteArray(4, '\0')},
        {"tamanho do registro 0xFFFF", 0x00, QByteArray("\xff\xff", 2)},
        {"tamanho do registro 1", 0x00, QByteArray("\x01\x00", 2)},
        {"cabeçalho 0xFFFF", 0x02, QByteArray("\xff\xff", 2)},
        {"tipo de tabela", 0x04, QByteArray("\x00", 1)},
        {"bloco de 5 KB", 0x05, QByteArray("\x05", 1)},
        {"blocos 0xFFFF", 0x0C, QByteArray("\xff\xff", 2)},
        {"primeiro bloco 0xFFFF", 0x0E, QByteArray("\xff\xff", 2)},
        {"campos 0xFFFF", 0x21, QByteArray("\xff\xff", 2)},
        {"campos 0", 0x21, QByteArray(2, '\0')},
        {"tipo do campo da chave", 0x58, QByteArray("\xee", 1)},
        {"versão 0xFF", 0x39, QByteArray("\xff", 1)},
        {"último registro 0x7FFF", 0x804, QByteArray("\xff\x7f", 2)},
        {"próximo bloco 0xFFFF", 0x800, QByteArray("\xff\xff", 2)},
        {"cortado no cabeçalho", 0x40, {}},
        {"cortado no bloco", 0x810, {}},
    };
    for (const char *file : {"TabRubricas.DB", "OCORRENC.DB", "CADFUN.DB"}) {
        const QString db = QDir(company()).filePath(file);
        const QString index = payroll::primaryIndexPath(db);
        const QByteArray bytes = fileBytes(index);
        for (const IndexCase &c : cases) {
            QByteArray damaged = c.bytes.isEmpty() ? bytes.left(c.at) : bytes;
            if (!c.bytes.isEmpty())
                damaged.replace(c.at, c.bytes.size(), c.bytes);
            QTemporaryDir folder;
            const QString copy = QDir(folder.path()).filePath(QFileInfo(db).fileName());
            const QString indexCopy = QDir(folder.path()).filePath(QFileInfo(index).fileName());
            ASSERT_TRUE(QFile::copy(db, copy));
            QFile out(indexCopy);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(damaged) == damaged.size());
            out.close();
            const QString failure = childprocess::run([&] {
                const QString problem = payroll::primaryIndexProblem(copy);
                return problem.isEmpty() ? QString("o índice danificado passou por bom") : QString();
            });
            EXPECT_TRUE(failure.isEmpty()) << file << " " << c.name << ": " << failure.toStdString();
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
QString readEditAndReadAgain(const QString &folder, const QString &table, const QString &field)
{
    QString verdict;
    if (const QString failure = readBothWays(folder, table, verdict); !failure.isEmpty() || !verdict.isEmpty())
        return failure.isEmpty() ? "a tabela intacta foi recusada: " + verdict : failure;
    try {
        payroll::Table dataset(table);
        dataset.setFolder(folder);
        dataset.open();
        dataset.first();
        dataset.edit();
        dataset.setValue(field, QStringLiteral("ALTERADO"));
        dataset.post();
    } catch (const payroll::DatabaseError &error) {
        if (!namesTableAndFolder(error.message(), folder, table))
            return "erro sem nome da tabela e da pasta: " + error.message();
    } catch (...) {
        return "exceção que não é DatabaseError";
    }
    if (const QString failure = readBothWays(folder, table, verdict); !failure.isEmpty() || !verdict.isEmpty())
        return failure.isEmpty() ? "a tabela ficou ilegível: " + verdict : failure;
    return {};
}

// A damaged primary index beside an intact table: reading does not need it,
// and a write either rebuilds a sound index or is refused with the table's
// name; never a crash. The data file itself is never damaged by the attempt.
TEST_F(CorruptTable, DamagedIndexesNeverCrashAReadOrAWrite)
{
    for (const MaintainedTable &t : kMaintained) {
        const QString source = QDir(company()).filePath(t.file);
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
            const QString failure = childprocess::run(
                [&] { return readEditAndReadAgain(folder.path(), table, t.field); });
            EXPECT_TRUE(failure.isEmpty()) << t.file << " dano " << i << ": " << failure.toStdString();
        }
    }
}

}  // namespace
