// A table name taken by something that is no regular file (a pipe, a link
// to a device, a folder) is refused by name, both ways in and by a write,
// without hanging: a pipe never starts and /dev/zero never ends. A link to
// a regular table file reads as the table.

#include "BothWays.h"
#include "ChildProcess.h"

#include "payroll/Database.h"
#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "support/QStringPrinter.h"
#include "tools/FixtureBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using namespace bothways;

struct OddEntry {
    const char *name;
    const char *file;
    std::function<bool(const QString &path, const QString &soundTable)> make;
    bool reads;
};

const OddEntry kOddEntries[] = {
    {"canal", "CANAL.DB",
     [](const QString &path, const QString &) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
     false},
    {"atalho para /dev/zero", "ZERO.DB",
     [](const QString &path, const QString &) {
         return QFileInfo::exists("/dev/zero") && QFile::link("/dev/zero", path);
     },
     false},
    {"pasta", "PASTA.DB", [](const QString &path, const QString &) { return QDir().mkdir(path); }, false},
    {"atalho para uma tabela", "ATALHO.DB",
     [](const QString &path, const QString &soundTable) { return QFile::link(soundTable, path); }, true},
};

TEST(NonRegularFile, IsRefusedByNameBothWaysAndByAWriteWithoutHanging)
{
    QTemporaryDir sound;
    const QString soundTable = demo::writeTable(sound.path(), "HISTFP",
                                                {{{"HCODIGO", "001"}, {"HNOME", "Salário"}, {"HFLAGIRRF", 1}}});
    const payroll::TableDefinition definition = payroll::readDefinition(soundTable);
    const payroll::Row firstRow = payroll::readRows(soundTable).value(0);
    int made = 0;
    for (const OddEntry &odd : kOddEntries) {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(odd.file);
        if (!odd.make(path, soundTable)) {
            std::printf("não foi possível criar o caso \"%s\" aqui; ficou de fora\n", odd.name);
            continue;
        }
        ++made;
        const Expected expected = odd.reads ? Expected{Expected::Reads, {}}
                                            : Expected{Expected::Refused, QStringLiteral("não é um arquivo comum")};
        QString failure = childprocess::run(
            [&] { return readAndWrite(folder.path(), odd.file, expected, definition, firstRow); });
        EXPECT_TRUE(failure.isEmpty()) << odd.name << ": " << failure.toStdString();
        if (odd.reads)
            continue;

        // A query names it as well, and a new table does not take its name.
        failure = childprocess::run([&] {
            try {
                payroll::openQuery(folder.path(), {"SELECT * FROM " + QFileInfo(odd.file).completeBaseName()});
                return QString("consulta lida");
            } catch (const payroll::DatabaseError &error) {
                if (!error.message().contains("não é um arquivo comum"))
                    return "consulta: " + error.message();
            }
            try {
                payroll::createTable(path, definition);
                return QString("tabela criada por cima");
            } catch (const payroll::DatabaseError &error) {
                return error.message().contains("já existe") ? QString() : "criação: " + error.message();
            }
        });
        EXPECT_TRUE(failure.isEmpty()) << odd.name << ": " << failure.toStdString();
    }
    if (made == 0)
        GTEST_SKIP() << "nenhum dos casos pôde ser criado neste sistema";
}

}  // namespace
