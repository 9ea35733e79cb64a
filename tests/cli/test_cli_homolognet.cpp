// quiravo-cli homolognet, run as the operator runs it, on the small company
// base of the termination tests (its employee 010036 has holiday, 13th,
// 30 months of salary and discount entries, a union and a service taker).
#include "homolognet/DocumentCheck.h"

#include "support/CaseBase.h"
#include "support/CliRunner.h"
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

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CliHomolognet : public casefixture::BaseTest {
protected:
    void SetUp() override
    {
        casefixture::BaseTest::SetUp();
        out = dir.path() + "/saida/010036.xml";
        QDir().mkpath(dir.path() + "/saida");
    }

    CliRun run(const QStringList &extra)
    {
        return runQuiravoCli(QStringList{"homolognet", "--config", dir.path() + "/none.ini", "--folder", folder}
                             + extra);
    }

    QString out;
};

// What the loaded case lacks for the validation, and a service taker.
const QStringList kComplete = {"--employee", "010036",
                               "--input",    "CbxTomador=SIM",
                               "--input",    "i_DTBaseCategoriaProfissional=1025",
                               "--input",    "eQtdDescansoRemMesAfast=4",
                               "--input",    "i_DTTerminoContratoPrazoDeterminado=31/12/2023",
                               "--input",    "i_NRFaltas=1,5"};

TEST_F(CliHomolognet, WritesTheLoadedCase)
{
    const CliRun result = run(kComplete + QStringList{"--out", out});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, out + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(check::xmllintErrors(out), "");

    const QString golden = QStringLiteral(HOMOLOGNET_GOLDEN_DIR "/base_010036.xml");
    if (qEnvironmentVariableIntValue("QUIRAVO_UPDATE_GOLDEN") == 1) {
        QFile::remove(golden);
        ASSERT_TRUE(QFile::copy(out, golden));
        GTEST_SKIP() << "reference rewritten: " << golden.toStdString();
    }
    EXPECT_EQ(readFile(out), readFile(golden));
}

TEST_F(CliHomolognet, FindingsWriteNothing)
{
    const CliRun result = run({"--employee", "010036", "--out", out});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains("Não selecionou Data Base da Categoria Profissional... Guia 3"))
        << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    const CliRun anyway = run({"--employee", "010036", "--out", out, "--input", "ChkNaoQueroValidarOArquivo=1",
                               "--input", "i_DTTerminoContratoPrazoDeterminado=31/12/2023"});
    EXPECT_EQ(anyway.exitCode, 0) << anyway.err.toStdString();
    EXPECT_TRUE(anyway.err.contains("Selecione Tomador com SIM ou NÂO... Guia 1"));  // still listed
    EXPECT_EQ(check::xmllintErrors(out), "");
}

TEST_F(CliHomolognet, ReplacesAFileOnlyWithForce)
{
    {
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("arquivo anterior");
    }
    CliRun result = run(kComplete + QStringList{"--out", out});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.err.contains("--force")) << result.err.toStdString();
    EXPECT_EQ(readFile(out), "arquivo anterior");

    result = run(kComplete + QStringList{"--out", out, "--force"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(readFile(out).startsWith("<?xml"));
}

TEST_F(CliHomolognet, UnreadableDateKeepsTheEarlierFile)
{
    {
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("arquivo anterior");
    }
    // No birth date: the validation lists it, the operator goes on anyway,
    // and the writing stops at that line.
    casefixture::changeEmployee(folder, "010036", {{"DT_NASC", QVariant()}});
    const CliRun result = run(kComplete
                              + QStringList{"--out", out, "--force", "--input", "ChkNaoQueroValidarOArquivo=1"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.err.contains("DbeDataNascFuncionario")) << result.err.toStdString();
    EXPECT_EQ(readFile(out), "arquivo anterior");
    EXPECT_EQ(QDir(dir.path() + "/saida").entryList(QDir::Files | QDir::Hidden), QStringList{"010036.xml"});
}

TEST_F(CliHomolognet, MissingFolderIsReported)
{
    const QString nowhere = dir.path() + "/nao/existe/x.xml";
    const CliRun result = run(kComplete + QStringList{"--out", nowhere});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.err,
              "quiravo-cli: Não foi possível criar o arquivo \"" + nowhere
                  + "\": a pasta ou o arquivo não existe; nada foi gravado\n");
    EXPECT_TRUE(result.out.isEmpty());
}

// The holiday and 13th periods come from the pay entries joined with
// FIXAOCOR: without it they would silently be missing from the file.
TEST_F(CliHomolognet, ALoadingErrorWritesNothingUnlessAccepted)
{
    ASSERT_TRUE(QFile::remove(folder + "/FIXAOCOR.DB"));
    CliRun result = run(kComplete + QStringList{"--out", out});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.startsWith("Erro ao obter dados de férias do funcionário selecionado!\n"
                                      "Tabela \"Fixaocor\" não encontrada"))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.endsWith("--aceitar-erros-de-carga segue assim mesmo)\n")) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    result = run(kComplete + QStringList{"--out", out, "--aceitar-erros-de-carga"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("Erro ao obter dados de 13º do funcionário selecionado!\n"));
    EXPECT_EQ(check::xmllintErrors(out), "");
}

// As root, `--out /dev/null --force` would replace the system's /dev/null
// if it were let through: the device here is a node of the test's own.
TEST_F(CliHomolognet, ADeviceOrAFifoIsNeverReplaced)
{
    struct Case {
        const char *name;
        QString target;
        QString reason;
    };
    QList<Case> cases;
    const QString fifo = dir.path() + "/saida/fifo.xml";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    cases.append({"FIFO", fifo, "é um FIFO (pipe nomeado), não um arquivo comum"});
    QString device = dir.path() + "/saida/null";
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        device = ::geteuid() == 0 ? QString() : QStringLiteral("/dev/null");  // not root: /dev is safe
    if (!device.isEmpty()) {
        cases.append({"device", device, "é um dispositivo, não um arquivo comum"});
        ASSERT_TRUE(QFile::link(device, dir.path() + "/saida/link.xml"));
        cases.append({"link to a device", dir.path() + "/saida/link.xml", "é um dispositivo, não um arquivo comum"});
    }
    const QStringList before = QDir(dir.path() + "/saida").entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const Case &c : cases) {
        const CliRun result = run(kComplete + QStringList{"--out", c.target, "--force"});
        EXPECT_EQ(result.exitCode, 3) << c.name;
        EXPECT_EQ(result.err,
                  "quiravo-cli: Não foi possível gravar \"" + QFileInfo(c.target).absoluteFilePath() + "\": " + c.reason
                      + "; nada foi gravado\n")
            << c.name;
        EXPECT_TRUE(result.out.isEmpty()) << c.name;
    }
    EXPECT_EQ(QDir(dir.path() + "/saida").entryList(QDir::AllEntries | QDir::System | QDir::Hidden), before);
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    if (!device.isEmpty()) {
        ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }
}

// A disk that fills up while the file is written: the room left takes all
// of the document but its last page, so Qt's first buffer reaches the disk
// and the last flush, before the commit, is the one that fails.
TEST_F(CliHomolognet, AFullDiskKeepsTheEarlierFileByteForByte)
{
    const CliRun sized = run(kComplete + QStringList{"--out", out});
    ASSERT_EQ(sized.exitCode, 0) << sized.err.toStdString();
    const qint64 size = QFileInfo(out).size();
    ASSERT_GT(size, 16 * 1024) << "the document no longer spans Qt's write buffer";

    SmallDisk disk(1024 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system of our own: " << disk.why().toStdString();
    const QString folderOnDisk = disk.path() + "/saida";
    ASSERT_TRUE(QDir().mkpath(folderOnDisk));
    const QString target = folderOnDisk + "/010036.xml";
    const QByteArray old = QByteArray("<?xml arquivo anterior?>\r\n").repeated(50);
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const qint64 page = 4096;
    ASSERT_TRUE(disk.fillLeaving((size + page - 1) / page * page - page));

    const CliRun result = run(kComplete + QStringList{"--out", target, "--force"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(result.err,
              "quiravo-cli: Erro ao gravar o arquivo \"" + target
                  + "\": não há espaço livre no disco; nada foi gravado\n");
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(QDir(folderOnDisk).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"010036.xml"});
}

TEST_F(CliHomolognet, DefaultNameIsTheFileNameEditDefault)
{
    const QString expected = QDir(QFileInfo(quiravoCliPath()).absolutePath()).filePath("Arquivos/000020.xml");
    if (QFile::exists(expected))
        GTEST_SKIP() << "not touching an existing " << expected.toStdString();
    const CliRun result = run({"--employee", "000020", "--input", "ChkNaoQueroValidarOArquivo=1"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QFileInfo(result.out.trimmed()).absoluteFilePath(), QFileInfo(expected).absoluteFilePath());
    EXPECT_EQ(check::xmllintErrors(expected), "");
    QFile::remove(expected);
}

TEST_F(CliHomolognet, BadOverrideIsAUsageError)
{
    const CliRun result = run({"--employee", "010036", "--out", out, "--input", "i_NRFaltas=muitas"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_FALSE(QFile::exists(out));
}

// The demo base beside the program: every dismissed employee of every
// company, not validated. Whatever is written must be well-formed; a case
// whose writing fails (an empty date the validation would have reported)
// leaves no file.
TEST(CliHomolognetDemo, EveryWrittenFileIsWellFormed)
{
    const QString ini = QFileInfo(quiravoCliPath()).absolutePath() + "/quiravo.ini";
    if (!QFile::exists(ini))
        GTEST_SKIP() << "no demo install beside quiravo-cli";
    QTemporaryDir dir;
    int written = 0;
    for (const QString company : {"1", "2"}) {
        const QStringList rows = runQuiravoCli({"employees", "--config", ini, "--company", company}).lines;
        ASSERT_GT(rows.size(), 1) << "company " << company.toStdString();
        for (const QString &row : rows.mid(1)) {
            const QStringList cells = row.split('\t');
            if (cells.last().trimmed().isEmpty())
                continue;  // not dismissed
            const QString out = dir.filePath(cells.first() + ".xml");
            const CliRun cli = runQuiravoCli({"homolognet", "--config", ini, "--company", company, "--employee",
                                              cells.first(), "--out", out, "--input", "ChkNaoQueroValidarOArquivo=1"});
            if (cli.exitCode == 0) {
                ++written;
                EXPECT_EQ(check::xmllintErrors(out), "") << cells.first().toStdString();
            } else {
                EXPECT_EQ(cli.exitCode, 3) << cells.first().toStdString() << cli.err.toStdString();
                EXPECT_FALSE(QFile::exists(out)) << cells.first().toStdString();
            }
        }
    }
    EXPECT_GT(written, 5);
}

}  // namespace
