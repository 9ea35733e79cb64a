// Memos longer than the record's leader live in the .MB file beside the
// table. A short, garbled or odd .MB gives an error naming the field and the
// .MB file, never a read past its end nor a hang. Each case runs in a child
// process.

#include "ChildProcess.h"
#include "support/PxTables.h"

#include "payroll/Database.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kBlock = 4096;
constexpr int kShared = 2 * kBlock;   // the block shared by small values
constexpr int kSharedData = 24 * 16;  // where the second memo starts in it
constexpr int kLeader = 5;            // the OBS field holds 15 bytes: 5 of text, then pointer, length, modification

const QByteArray kFirst = "um texto longo que fica num bloco so dele";
const QByteArray kSecond = "outro texto, num bloco compartilhado";

void putLe(QByteArray &bytes, qsizetype at, quint32 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A .MB holding the first memo in a block of its own (block 1) and the
// second in slot 0 of a shared block (block 2).
QByteArray soundMbFile()
{
    QByteArray mb(4 * kBlock, '\0');
    mb[kBlock] = 2;
    putLe(mb, kBlock + 1, 1, 2);
    putLe(mb, kBlock + 3, quint32(kFirst.size()), 4);
    putLe(mb, kBlock + 7, 1, 2);
    mb.replace(kBlock + 9, kFirst.size(), kFirst);
    mb[kShared] = 3;
    const qsizetype slot = kShared + 12;
    mb[slot] = char(kSharedData / 16);
    mb[slot + 1] = char((kSecond.size() + 15) / 16);
    putLe(mb, slot + 2, 1, 2);
    mb[slot + 4] = char(kSecond.size() % 16);
    mb.replace(kShared + kSharedData, kSecond.size(), kSecond);
    return mb;
}

// Where the memo pointers of the table's two records are.
struct Pointers {
    qsizetype first = 0;
    qsizetype second = 0;
};

// Writes NOTAS.DB (pxlib writes the leaders and lengths) and points its
// records into the .MB as soundMbFile() lays it out.
Pointers writeNotes(const QString &folder, quint32 firstPointer, quint32 secondPointer)
{
    const QString path = QDir(folder).filePath("NOTAS.DB");
    fixture::writeTable(path, {{"COD", pxfAlpha, 3}, {"OBS", pxfMemoBLOb, 15}},
                        {{"001", QString::fromUtf8(kFirst)}, {"002", QString::fromUtf8(kSecond)}});
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return {};
    QByteArray bytes = file.readAll();
    const int recordSize = quint8(bytes[0]) | quint8(bytes[1]) << 8;
    const int headerSize = quint8(bytes[2]) | quint8(bytes[3]) << 8;
    const Pointers at{headerSize + 6 + 3 + kLeader, headerSize + 6 + recordSize + 3 + kLeader};
    putLe(bytes, at.first, firstPointer, 4);
    putLe(bytes, at.second, secondPointer, 4);
    file.seek(0);
    file.write(bytes);
    return at;
}

struct MemoCase {
    const char *name;
    std::function<void(QByteArray &mb)> damage;  // to the sound .MB
    quint32 firstPointer = kBlock | 0xFF;
    quint32 secondPointer = kShared;
    bool reads = false;
};

const MemoCase kCases[] = {
    {"intacto", [](QByteArray &) {}, kBlock | 0xFF, kShared, true},
    {"vazio", [](QByteArray &mb) { mb.clear(); }},
    {"só o começo", [](QByteArray &mb) { mb.truncate(100); }},
    {"sem o bloco próprio", [](QByteArray &mb) { mb.truncate(kBlock); }},
    {"cabeçalho do bloco próprio cortado", [](QByteArray &mb) { mb.truncate(kBlock + 5); }},
    {"texto do bloco próprio cortado", [](QByteArray &mb) { mb.truncate(kBlock + 9 + 10); }},
    {"sem o bloco compartilhado", [](QByteArray &mb) { mb.truncate(kShared); }},
    {"entrada do bloco compartilhado cortada", [](QByteArray &mb) { mb.truncate(kShared + 14); }},
    {"texto do bloco compartilhado cortado", [](QByteArray &mb) { mb.truncate(kShared + kSharedData + 10); }},
    {"lixo", [](QByteArray &mb) { mb.fill(char(0xFF)); }},
    {"tipo de bloco trocado", [](QByteArray &mb) { mb[kBlock] = 3; }},
    {"comprimento trocado", [](QByteArray &mb) { mb[kBlock + 3] = char(mb[kBlock + 3] + 1); }},
    {"bloco próprio sem blocos", [](QByteArray &mb) { putLe(mb, kBlock + 1, 0, 2); }},
    {"entrada sem tamanho", [](QByteArray &mb) { mb[kShared + 13] = 0; }},
    {"texto além do bloco compartilhado", [](QByteArray &mb) { mb[kShared + 12] = char(255); }},
    {"ponteiro além do arquivo", [](QByteArray &) {}, 0x7FFFFF00 | 0xFF, kShared},
    {"última entrada num arquivo curto", [](QByteArray &mb) { mb.truncate(kShared + 12 + 10); }, kBlock | 0xFF,
     kShared | 63},
    {"entrada além das 64", [](QByteArray &) {}, kBlock | 0xFF, kShared | 64},
};

// Runs in the child: opens NOTAS and reads both memos. Empty when it read
// them as written (and `reads`), or when it refused naming the field and the
// .MB file (and not `reads`).
QString readNotes(const QString &folder, bool reads)
{
    try {
        payroll::Table notes("NOTAS");
        notes.setFolder(folder);
        notes.open();
        const QString first = notes.text("OBS");
        notes.next();
        const QString second = notes.text("OBS");
        if (!reads)
            return "lido: " + first + " / " + second;
        if (first != QString::fromUtf8(kFirst) || second != QString::fromUtf8(kSecond))
            return "lido errado: " + first + " / " + second;
        return {};
    } catch (const payroll::DatabaseError &error) {
        if (reads)
            return "recusado: " + error.message();
        if (!error.message().contains("\"OBS\"") || !error.message().contains("NOTAS.MB"))
            return "erro sem o campo e o arquivo .MB: " + error.message();
        return {};
    } catch (...) {
        return "exceção que não é DatabaseError";
    }
}

TEST(MemoFile, ShortOrGarbledMbFilesAreRefusedNamingThem)
{
    for (const MemoCase &c : kCases) {
        QTemporaryDir folder;
        writeNotes(folder.path(), c.firstPointer, c.secondPointer);
        QByteArray mb = soundMbFile();
        c.damage(mb);
        QFile out(QDir(folder.path()).filePath("NOTAS.MB"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(mb);
        out.close();
        const QString failure = childprocess::run([&] { return readNotes(folder.path(), c.reads); });
        EXPECT_TRUE(failure.isEmpty()) << c.name << ": " << failure.toStdString();
    }
}

// A .MB that is no regular file is never read: a device never ends.
TEST(MemoFile, AnMbThatIsNoRegularFileIsRefused)
{
    struct Odd {
        const char *name;
        std::function<bool(const QString &path)> make;
    };
    const Odd odd[] = {
        {"atalho para /dev/zero", [](const QString &path) { return QFile::link("/dev/zero", path); }},
        {"pasta", [](const QString &path) { return QDir().mkdir(path); }},
    };
    for (const Odd &o : odd) {
        QTemporaryDir folder;
        writeNotes(folder.path(), kBlock | 0xFF, kShared);
        if (!o.make(QDir(folder.path()).filePath("notas.mb"))) {
            ADD_FAILURE() << "não foi possível criar: " << o.name;
            continue;
        }
        const QString failure = childprocess::run([&] {
            try {
                payroll::Table notes("NOTAS");
                notes.setFolder(folder.path());
                notes.open();
                return QString("lido");
            } catch (const payroll::DatabaseError &error) {
                return error.message().contains("notas.mb não é um arquivo comum") ? QString() : error.message();
            }
        });
        EXPECT_TRUE(failure.isEmpty()) << o.name << ": " << failure.toStdString();
    }
}

}  // namespace
