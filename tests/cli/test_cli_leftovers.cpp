// What crashes and damaged files leave in a company base, seen through the
// commands an operator runs: a damaged index, a field of another type, an
// interrupted write, lock files, a reference table that cannot be copied, a
// batch folder that is a file. Each is one clear message; nothing changes.

#include "support/CliRunner.h"
#include "support/FileBytes.h"
#include "support/QStringPrinter.h"
#include "support/SmallDisk.h"

#include "payroll/ParadoxFile.h"
#include "tools/DemoBase.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Every file of a folder with its bytes, to show that a refusal changed nothing.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = fileBytes(path);
    }
    return files;
}

void patch(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Sets the type byte of a field in a table's header (the type and size
// pairs follow the 0x78-byte headers of a Paradox 4+ table).
void setFieldType(const QString &dbPath, const QString &field, char type)
{
    const payroll::TableDefinition definition = payroll::readDefinition(dbPath);
    for (int i = 0; i < definition.fields.size(); ++i)
        if (definition.fields[i].name == field) {
            patch(dbPath, 0x78 + 2 * i, QByteArray(1, type));
            return;
        }
    FAIL() << "no field " << field.toStdString();
}

class CliLeftovers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        demo::writeDemoInstall(QUIRAVO_DATA_DIR, dir.path());
        folder = QDir(dir.path()).filePath("demo/C/LUMERA/EMP01");
        ASSERT_TRUE(QFileInfo(folder).isDir());
    }
    CliRun cli(const QString &command, const QStringList &extra = {})
    {
        return runQuiravoCli(QStringList{command, "--config", dir.path() + "/nenhum.ini", "--folder", folder} + extra);
    }
    QString table(const QString &name) const { return QDir(folder).filePath(name); }
    QStringList errorLines(const CliRun &run) const { return run.lines.filter(QRegularExpression("^ERRO\t")); }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(CliLeftovers, ADamagedIndexIsOneErrorOfVerificar)
{
    const std::pair<const char *, QByteArray> cases[] = {
        {"TabRubricas.px", QByteArray("\x10\x00", 2)},
        {"OCORRENC.PX", QByteArray("\xff\x7f", 2)},
    };
    const QStringList intactErrors = errorLines(cli("verificar"));  // the demo base's own
    for (const auto &[file, bytes] : cases) {
        const QByteArray intact = fileBytes(table(file));
        patch(table(file), 6, bytes);
        const auto before = snapshot(folder);
        const CliRun run = cli("verificar");
        EXPECT_EQ(run.exitCode, 1) << file << " " << run.err.toStdString();
        QStringList errors = errorLines(run);
        for (const QString &line : intactErrors)
            errors.removeOne(line);
        ASSERT_EQ(errors.size(), 1) << file << "\n" << run.out.toStdString();
        EXPECT_TRUE(errors[0].contains("índice primário")) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(file)) << errors[0].toStdString();
        EXPECT_EQ(snapshot(folder), before) << file;
        QFile out(table(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(intact) == intact.size());
    }
}

// A field of another type than the jobs read is refused by every job that
// opens the table, naming table, field, expected and found type.
TEST_F(CliLeftovers, AFieldOfAnotherTypeIsRefusedByEveryJob)
{
    const QString out = dir.path() + "/saida";
    struct Job {
        const char *command;
        QStringList options;
        int exitCode;
    };
    const Job jobs[] = {
        {"verificar", {}, 1},
        {"trct", {"--employee", "010012", "--dump"}, 3},
        {"homolognet", {"--employee", "010012", "--out", out + "/010012.xml"}, 3},
        {"dirf", {"--year", "2023", "--dump"}, 3},
        // The batch notes a case it cannot load in its summary and goes on.
        {"lote", {"--mes", "03/2023", "--out", out, "--force"}, -1},
    };
    struct Mismatch {
        const char *file;
        const char *field;
        char type;
        const char *message;
    };
    const Mismatch mismatches[] = {
        {"HISTFP.DB", "COD_TRCT01", 0x18, "o campo COD_TRCT01 deveria ser texto, mas é binário (bytes)"},
        {"CADFUN.DB", "DT_AFAST", 0x01, "o campo DT_AFAST deveria ser data, mas é texto"},
        {"OCORRENC.DB", "VALOR", 0x01, "o campo VALOR deveria ser número, mas é texto"},
    };
    for (const Mismatch &m : mismatches) {
        const QByteArray intact = fileBytes(table(m.file));
        setFieldType(table(m.file), m.field, m.type);
        const auto before = snapshot(folder);
        for (const Job &job : jobs) {
            QFile::remove(out + "/resumo.csv");
            const CliRun run = cli(job.command, job.options);
            const QString said = run.err + run.out + QString::fromUtf8(fileBytes(out + "/resumo.csv"));
            if (job.exitCode >= 0)
                EXPECT_EQ(run.exitCode, job.exitCode) << m.field << " " << job.command << ": " << said.toStdString();
            else
                EXPECT_NE(run.exitCode, 0) << m.field << " " << job.command << ": " << said.toStdString();
            EXPECT_TRUE(said.contains(QString::fromUtf8(m.message)))
                << m.field << " " << job.command << ": " << said.toStdString();
            EXPECT_TRUE(said.contains(m.file)) << job.command << ": " << said.toStdString();
            EXPECT_EQ(snapshot(folder), before) << m.field << " " << job.command;
            EXPECT_FALSE(QFileInfo::exists(out + "/010012.xml")) << job.command;
        }
        QFile file(table(m.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(intact) == intact.size());
    }
}

// A table every job reads, gone: each job's refusal names it on one line
// after "quiravo-cli: " and exits 3; verificar reports it as its finding, the
// batch in each employee's row. Nothing is written.
TEST_F(CliLeftovers, AMissingTableRefusesEveryJobNamingIt)
{
    const QString out = dir.path() + "/saida";
    ASSERT_TRUE(QFile::remove(table("OCORRENC.DB")));
    QFile::remove(table("OCORRENC.PX"));
    const auto before = snapshot(folder);
    struct Job {
        const char *command;
        QStringList options;
        int exitCode;
    };
    const Job jobs[] = {
        {"validar", {"--funcionario", "010012"}, 3},
        {"homolognet", {"--funcionario", "010012", "--saida", out + "/010012.xml"}, 3},
        {"trct", {"--funcionario", "010012", "--mostrar"}, 3},
        {"s2299", {"--funcionario", "010012", "--sem-assinatura", "--saida", out + "/010012-S2299.xml"}, 3},
        {"dirf", {"--ano", "2023", "--mostrar"}, 3},
        {"informe", {"--ano", "2023", "--saida", out}, 3},
        {"verificar", {}, 1},
        {"lote", {"--mes", "03/2023", "--saida", out, "--substituir"}, 1},
    };
    for (const Job &job : jobs) {
        const CliRun run = cli(job.command, job.options);
        EXPECT_EQ(run.exitCode, job.exitCode) << job.command << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("erro inesperado")) << job.command;
        if (job.exitCode == 3) {
            const QStringList said = run.err.split('\n', Qt::SkipEmptyParts).filter("quiravo-cli: ");
            ASSERT_FALSE(said.isEmpty()) << job.command << ": " << run.err.toStdString();
            EXPECT_TRUE(said.last().contains("Ocorrenc", Qt::CaseInsensitive))
                << job.command << ": " << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << job.command << ": " << run.out.toStdString();
        } else {
            const QString told = run.out + QString::fromUtf8(fileBytes(out + "/resumo.csv"));
            EXPECT_TRUE(told.contains("Ocorrenc", Qt::CaseInsensitive)) << job.command << ": " << told.toStdString();
        }
        EXPECT_EQ(snapshot(folder), before) << job.command;
        EXPECT_FALSE(QFileInfo::exists(out + "/010012.xml")) << job.command;
        EXPECT_FALSE(QFileInfo::exists(out + "/010012-S2299.xml")) << job.command;
    }
}

// Leftovers of a killed write and lock files are listed with their age
// until the next write of the table removes them.
TEST_F(CliLeftovers, VerificarListsLeftoversAndLocksWithTheirAge)
{
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const auto leave = [&](const QString &name, const QByteArray &content) {
        QFile file(table(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.flush();
        ASSERT_TRUE(file.setFileTime(hourAgo, QFileDevice::FileModificationTime));
    };
    leave("HISTFP.quiravo4179-1.DB", "novo");
    leave("HISTFP.quiravo4179-1-antigo.PX", "antigo");
    leave("HISTFP.quiravo-lock", "");
    leave("CADFUN.quiravo-lock", "999999\nquiravo\noutra-maquina\n");
    leave("FILIAL.LCK", "");
    const CliRun run = cli("verificar");
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const auto line = [&](const QString &start) {
        const QStringList found = run.lines.filter(start);
        return found.isEmpty() ? QString() : found.first();
    };
    EXPECT_TRUE(line("AVISO\tHISTFP\tHISTFP.quiravo4179-1.DB\t").contains("gravação interrompida (de 60 min)"))
        << run.out.toStdString();
    EXPECT_TRUE(line("AVISO\tHISTFP\tHISTFP.quiravo4179-1-antigo.PX\t").contains("a próxima gravação"));
    EXPECT_TRUE(line("AVISO\tHISTFP\tHISTFP.quiravo-lock\t").contains("de 60 min, vazio ou ilegível"))
        << run.out.toStdString();
    EXPECT_TRUE(line("AVISO\tCADFUN\tCADFUN.quiravo-lock\t").contains("processo 999999 em outra-maquina"))
        << run.out.toStdString();
    EXPECT_TRUE(line("AVISO\tFILIAL\t\t").contains("FILIAL.LCK (de 60 min)")) << run.out.toStdString();
    EXPECT_TRUE(errorLines(run).filter("quiravo").isEmpty()) << run.out.toStdString();
}

TEST_F(CliLeftovers, ABatchFolderThatIsAFileIsCalledSo)
{
    const QString file = dir.path() + "/lote.txt";
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("não é uma pasta");
    plain.close();
    const CliRun run = cli("lote", {"--mes", "03/2023", "--out", file});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains("não é uma pasta: é um arquivo comum")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("não foi possível criar a pasta")) << run.err.toStdString();
    EXPECT_EQ(fileBytes(file), QByteArray("não é uma pasta"));
}

// The reference tables cannot be copied into a full company folder: the
// command says why instead of finding the table missing, and leaves no
// half copy.
TEST(CliReferenceCopy, AFullDiskIsNamedAndNothingIsLeftHalfCopied)
{
    SmallDisk disk(1024 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "no small file system of our own: " << disk.why().toStdString();
    QTemporaryDir install;
    demo::writeDemoInstall(QUIRAVO_DATA_DIR, install.path());
    const QString source = QDir(install.path()).filePath("demo/C/LUMERA/EMP01");
    const QString company = disk.path() + "/EMP01";
    ASSERT_TRUE(QDir().mkpath(company));
    for (const QString &name : QDir(source).entryList(QDir::Files)) {
        if (!name.startsWith("TabRubrica", Qt::CaseInsensitive)) {
            ASSERT_TRUE(QFile::copy(QDir(source).filePath(name), company + "/" + name)) << name.toStdString();
        }
    }
    ASSERT_TRUE(disk.fillLeaving(4096));
    const auto before = snapshot(company);
    const CliRun run = runQuiravoCli({"verificar", "--config", install.path() + "/nenhum.ini", "--folder", company});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains("Não foi possível copiar a tabela TabRubricas")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("não há espaço livre no disco")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("não encontrada")) << run.err.toStdString();
    EXPECT_EQ(snapshot(company), before);
}

}  // namespace
