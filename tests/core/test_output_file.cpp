// The one writer of output files: all or nothing, with the system's reason.
#include "core/OutputFile.h"

#include "support/QStringPrinter.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath("saida.xml");
    }
    QTemporaryDir dir;
    QString target;
};

TEST_F(OutputFileTest, ReplacesTheTargetOnlyOnCommit)
{
    writeAll(target, "old\r\n");
    core::OutputFile file(target);
    ASSERT_TRUE(file.open()) << file.errorString().toStdString();
    EXPECT_EQ(file.write("new "), 4);
    EXPECT_EQ(file.write(QByteArray(100000, 'n')), 100000);  // past Qt's own buffer
    EXPECT_EQ(readAll(target), "old\r\n") << "nothing shows before the commit";
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(readAll(target), "new " + QByteArray(100000, 'n'));
    EXPECT_EQ(entries(dir.path()), QStringList{"saida.xml"});

    core::OutputFile fresh(dir.filePath("novo.txt"));
    ASSERT_TRUE(fresh.open(QIODevice::WriteOnly | QIODevice::Text));
    fresh.write("x");
    ASSERT_TRUE(fresh.commit());
    EXPECT_EQ(readAll(dir.filePath("novo.txt")), "x");
}

TEST_F(OutputFileTest, CancellingLeavesTheOldFileAndNoTemporaryFile)
{
    writeAll(target, "old\r\n");
    {
        core::OutputFile file(target);
        ASSERT_TRUE(file.open());
        file.write(QByteArray(50000, 'n'));
        file.cancel();
        EXPECT_FALSE(file.commit()) << "a cancelled save stays cancelled";
    }
    {
        core::OutputFile file(target);
        ASSERT_TRUE(file.open());
        file.write("n");
        file.close();  // closing is not committing
    }
    {
        core::OutputFile file(target);
        ASSERT_TRUE(file.open());
        file.write("n");
    }  // nor is forgetting it
    EXPECT_EQ(readAll(target), "old\r\n");
    EXPECT_EQ(entries(dir.path()), QStringList{"saida.xml"});
}

TEST_F(OutputFileTest, SystemReasonsInPortuguese)
{
    struct Case {
        const char *name;
        QString target;
        QString reason;
    };
    const QString readOnly = dir.filePath("somente-leitura");
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QList<Case> cases = {
        {"missing folder", dir.filePath("nao/existe/saida.xml"), "a pasta ou o arquivo não existe"},
        {"path through a file", dir.filePath("saida.xml/x.xml"), "uma parte do caminho não é uma pasta"},
        {"empty name", QString(), "nenhum nome de arquivo foi informado"},
    };
    writeAll(target, "old");
    if (::geteuid() != 0)  // root writes anywhere
        cases.append({"read-only folder", readOnly + "/saida.xml", "permissão negada"});
    for (const Case &c : cases) {
        core::OutputFile file(c.target);
        EXPECT_FALSE(file.open()) << c.name;
        EXPECT_TRUE(file.hasFailed()) << c.name;
        EXPECT_TRUE(file.errorString().contains(c.reason)) << c.name << ": " << file.errorString().toStdString();
        EXPECT_TRUE(file.errorString().contains(c.target)) << c.name;
        EXPECT_FALSE(file.commit()) << c.name;
        EXPECT_TRUE(file.errorString().contains(c.reason)) << c.name << ": the first failure is kept";
    }
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(entries(readOnly), QStringList());
}

// As root, replacing /dev/null would succeed: the device refused here is a
// node of the test's own, so a fault cannot touch the system's.
TEST_F(OutputFileTest, OnlyARegularFileOrANewPathIsWritten)
{
    struct Case {
        const char *name;
        QString target;
        QString reason;
    };
    QList<Case> cases;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    cases.append({"FIFO", fifo, "é um FIFO (pipe nomeado), não um arquivo comum"});
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("link-fifo")));
    cases.append({"link to a FIFO", dir.filePath("link-fifo"), "FIFO"});
    QDir().mkpath(dir.filePath("pasta"));
    cases.append({"folder", dir.filePath("pasta"), "é uma pasta, não um arquivo"});
    ASSERT_TRUE(QFile::link(dir.filePath("pasta"), dir.filePath("link-pasta")));
    cases.append({"link to a folder", dir.filePath("link-pasta"), "é uma pasta"});

    QString device = dir.filePath("null");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        device = ::geteuid() == 0 ? QString() : QStringLiteral("/dev/null");  // not root: /dev is safe
    if (!device.isEmpty()) {
        cases.append({"device", device, "é um dispositivo, não um arquivo comum"});
        ASSERT_TRUE(QFile::link(device, dir.filePath("link-null")));
        cases.append({"link to a device", dir.filePath("link-null"), "é um dispositivo"});
    } else {
        ADD_FAILURE() << "no device node to test with";
    }

    const QStringList before = entries(dir.path());
    for (const Case &c : cases) {
        core::OutputFile file(c.target);
        EXPECT_FALSE(file.open()) << c.name;
        EXPECT_EQ(file.errorString(), core::OutputFile::refusal(c.target)) << c.name;
        EXPECT_TRUE(file.errorString().startsWith("Não foi possível gravar \"" + c.target + "\": ")) << c.name;
        EXPECT_TRUE(file.errorString().contains(c.reason)) << c.name << ": " << file.errorString().toStdString();
        EXPECT_FALSE(file.commit()) << c.name;
    }
    EXPECT_EQ(entries(dir.path()), before);
    EXPECT_EQ(core::OutputFile::refusal(fifo),
              "Não foi possível gravar \"" + fifo
                  + "\": é um FIFO (pipe nomeado), não um arquivo comum; nada foi gravado");
    EXPECT_TRUE(QFileInfo(dir.filePath("link-fifo")).isSymLink());
    if (!device.isEmpty()) {
        struct stat status { };
        ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }

    // A regular file, a link to one and a new path are fine.
    writeAll(target, "old");
    ASSERT_TRUE(QFile::link(target, dir.filePath("link-saida")));
    for (const QString &fine : {target, dir.filePath("link-saida"), dir.filePath("nova.xml")})
        EXPECT_EQ(core::OutputFile::refusal(fine), "") << fine.toStdString();
}

// A full disk: the old file stays byte for byte, no temporary file is left
// and the reason is the system's, in Portuguese.
TEST(OutputFileOnAFullDisk, TheLastFlushFails)
{
    SmallDisk disk(256 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system of our own: " << disk.why().toStdString();
    const QString folder = disk.path() + "/saida";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + "/010036.xml";
    const QByteArray old = QByteArray("arquivo anterior\r\n").repeated(100);
    writeAll(target, old);
    ASSERT_TRUE(disk.fillLeaving(4096));

    // Smaller than Qt's buffer, larger than the room left: every write is
    // accepted and only the flush before the commit reaches the disk.
    core::OutputFile file(target);
    ASSERT_TRUE(file.open()) << file.errorString().toStdString();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(file.write(QByteArray(100, 'n')), 100) << "write " << i;
    EXPECT_FALSE(file.hasFailed());
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(file.hasFailed());
    EXPECT_EQ(file.errorString(),
              "Erro ao gravar o arquivo \"" + target + "\": não há espaço livre no disco; nada foi gravado");
    EXPECT_EQ(readAll(target), old);
    EXPECT_EQ(entries(folder), QStringList{"010036.xml"});
}

TEST(OutputFileOnAFullDisk, AWriteOnTheWayFailsAndTheRestIsRefused)
{
    SmallDisk disk(256 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system of our own: " << disk.why().toStdString();
    const QString target = disk.path() + "/saida.xml";
    writeAll(target, "old");
    ASSERT_TRUE(disk.fillLeaving(32 * 1024));

    core::OutputFile file(target);
    ASSERT_TRUE(file.open());
    int accepted = 0;
    while (accepted < 1000 && file.write(QByteArray(1000, 'n')) == 1000)
        ++accepted;
    EXPECT_GT(accepted, 10);
    EXPECT_LT(accepted, 100) << "the write that met the full disk fails";
    EXPECT_TRUE(file.hasFailed());
    EXPECT_EQ(file.write("x"), -1);
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(file.errorString().endsWith(": não há espaço livre no disco; nada foi gravado"))
        << file.errorString().toStdString();
    EXPECT_EQ(readAll(target), "old");
    EXPECT_EQ(entries(disk.path()), (QStringList{".filler", "saida.xml"}));
    EXPECT_EQ(disk.freeBytes(), 32 * 1024) << "the temporary file is gone";
}

}  // namespace
