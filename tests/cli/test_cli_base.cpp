// quiravo-cli companies / branches / employees on a small installation.
#include "support/ShellFixture.h"

#include "support/CliRunner.h"

#include "cli/CliRun.h"
#include "cli/Commands.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class CliBase : public ::testing::Test {
protected:
    CliRun cli(QStringList args, bool withConfig = true)
    {
        if (withConfig)
            args << "--config" << fixture.iniFile();
        return runQuiravoCli(args);
    }
    ShellFixture fixture;
};

TEST_F(CliBase, CompaniesListTheRegisterWithTheDerivedFolders)
{
    const CliRun run = cli({"companies"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines,
              (QStringList{"Codigo\tNome\tDiretorio\tPasta", "1\tEMPRESA A\tLUMERA\\EMPA\tC:\\LUMERA\\EMPA",
                           "2\tEMPRESA B\t\\EMPB\tC:\\\\EMPB", "3\tEMPRESA C\tLUMERA\\EMP09\tC:\\LUMERA\\EMP09"}));
}

TEST_F(CliBase, BranchesOfACompanyAndTheChosenOne)
{
    CliRun run = cli({"branches", "--company", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 4);
    EXPECT_EQ(run.lines[0],
              "CGC\tNOME\tFIL_CEP\tFIL_ENDERE\tFIL_NUMERO\tFIL_BAIRRO\tFIL_CIDADE\tFIL_ESTADO\tCOD_CNAE\tCODIGO");
    EXPECT_EQ(run.lines[1],
              QStringLiteral("11111111000111\tMATRIZ\t01001000\tAV PAULISTA\t1000\tBELA VISTA\t"
                             "SÃO PAULO\tSP\t6201501\t001"));

    run = cli({"branches", "--company", "1", "--branch", "FILIAL CENTRO"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_TRUE(run.lines[1].endsWith("\t002")) << run.lines[1].toStdString();

    run = cli({"branches", "--company", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines.size(), 3) << "the leading backslash of B's folder is harmless";
}

TEST_F(CliBase, EmployeesByCpfWithTheGridTitlesAndFilters)
{
    CliRun run = cli({"employees", "--company", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 1 + ShellFixture::kNamedEmployeesA);
    EXPECT_EQ(run.lines[0], "Codigo\tNome\tEndereço\tCidade\tBairro\tUf\tCep\tSexo\tCpf\tAdmissão\tAfastamento");
    EXPECT_EQ(run.lines[1],
              QStringLiteral("010037\tMARIA SILVA\tRUA DAS FLORES, 10\tSÃO PAULO\tCENTRO\tSP\t01001000\tM\t"
                             "10000000000\t15/07/2019\t"));
    EXPECT_TRUE(run.lines[3].endsWith("\t30000000000\t01/02/2015\t31/03/2024")) << run.lines[3].toStdString();

    run = cli({"employees", "--folder", fixture.folderA(), "--name", "D'ÁVILA"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 2);
    EXPECT_TRUE(run.lines[1].startsWith("010036\tJOSÉ D'ÁVILA\t"));

    run = cli({"employees", "--company", "1", "--code", "10036"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.size(), 1) << "only the header";

    run = cli({"employees", "--folder", "C:\\Lumera\\EMPA", "--branch", "MATRIZ", "--code", "010038"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines.size(), 2);
}

TEST_F(CliBase, ABaseThatCannotBeOpenedIsAClearFailure)
{
    struct Case {
        const char *name;
        QStringList args;
        int exitCode;
        QString message;
    };
    const Case cases[] = {
        {"missing folder", {"employees", "--company", "3"}, 3, "C:\\LUMERA\\EMP09"},
        {"unknown company", {"branches", "--company", "9"}, 3, "empresa 9"},
        {"unknown branch", {"employees", "--company", "1", "--branch", "NENHUMA"}, 3, "filial não encontrada"},
        {"unmapped drive", {"employees", "--folder", "D:\\EMP"}, 3, "D:\\EMP"},
        {"no base named", {"employees"}, 2, "informe --empresa CODIGO ou --pasta PASTA"},
        {"both named", {"employees", "--company", "1", "--folder", "/tmp"}, 2, "--company"},
    };
    for (const Case &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.lines.isEmpty()) << c.name;
    }

    const CliRun run = cli({"companies", "--config", fixture.root() + "/none.ini"}, false);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains("none.ini")) << run.err.toStdString();
}

// An option's value can be neither empty nor another option, and an option
// is given once; the message names the option.
TEST_F(CliBase, OptionValuesAreChecked)
{
    struct Case {
        const char *name;
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {"a flag taken for a file name",
         {"homolognet", "--company", "1", "--employee", "010036", "--out", "--force"},
         "a opção --out precisa de um valor, mas veio seguida de --force"},
        {"empty file name",
         {"homolognet", "--company", "1", "--employee", "010036", "--out", ""},
         "a opção --out precisa de um valor, não de um texto vazio"},
        {"empty branch", {"employees", "--company", "1", "--branch", ""}, "a opção --branch precisa de um valor"},
        {"empty employee", {"validate", "--company", "1", "--employee", ""}, "a opção --employee precisa de um valor"},
        {"empty input", {"validate", "--company", "1", "--employee", "010036", "--input", ""}, "a opção --input"},
        {"option as the employee",
         {"homolognet", "--company", "1", "--employee", "--force"},
         "a opção --employee precisa de um valor, mas veio seguida de --force"},
        {"option as a filter",
         {"employees", "--name", "--code", "010036", "--company", "1"},
         "a opção --name precisa de um valor, mas veio seguida de --code"},
        {"value missing at the end", {"employees", "--company"}, "a opção --company precisa de um valor"},
        {"given twice",
         {"employees", "--company", "1", "--company", "2"},
         "a opção --company foi dada mais de uma vez"},
        {"unknown option", {"employees", "--company", "1", "--filal", "X"}, "opção desconhecida: --filal"},
        {"required option missing", {"validate", "--company", "1"}, "informe --funcionario CODFUN"},
        {"both of a group", {"employees", "--company", "1", "--pasta", "/tmp"}, "--company e --pasta não podem"},
        {"none of a required group", {"employees"}, "informe --empresa CODIGO ou --pasta PASTA"},
    };
    for (const Case &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Uso: quiravo-cli " + cli::findCommand(c.args.first())->name)) << c.name;
        EXPECT_TRUE(run.out.isEmpty()) << c.name;
    }
    EXPECT_FALSE(QFile::exists("--force"));
}

// The program itself, spawned: its exit codes and the help it prints.
TEST_F(CliBase, HelpListsTheExitCodesAndTheOptions)
{
    const CliRun run = spawnQuiravoCli({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *line : {"  0  concluído", "  1  concluído, mas o caso tem erros de validação",
                             "  2  uso incorreto", "  3  não foi possível executar", "--aceitar-erros-de-carga",
                             "  funcionarios (--empresa CODIGO | --pasta PASTA)", "  extenso [--minusculas] VALOR"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(line))) << line << "\n" << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("  employees ")) << "the Portuguese names are the ones listed";
    EXPECT_EQ(spawnQuiravoCli({}).exitCode, 2);
    EXPECT_EQ(spawnQuiravoCli({"nenhum"}).exitCode, 2);
    EXPECT_EQ(spawnQuiravoCli({"employees"}).exitCode, 2);

    const CliRun trct = spawnQuiravoCli({"trct", "--help"});
    EXPECT_EQ(trct.exitCode, 0);
    EXPECT_TRUE(trct.out.contains("--funcionario, --employee CODFUN")) << trct.out.toStdString();
    EXPECT_TRUE(trct.out.contains("(--mostrar | --pdf ARQUIVO)")) << trct.out.toStdString();
}

// The Portuguese names and the older English ones are the same commands
// and options.
TEST_F(CliBase, OlderNamesStillWork)
{
    const CliRun portuguese = cli({"funcionarios", "--empresa", "1", "--nome", "A"});
    ASSERT_EQ(portuguese.exitCode, 0) << portuguese.err.toStdString();
    const CliRun english = cli({"employees", "--company", "1", "--name", "A"});
    EXPECT_EQ(english.exitCode, 0);
    EXPECT_EQ(english.out, portuguese.out);
    const CliRun mixed = cli({"funcionarios", "--company", "1", "--nome", "A"});
    EXPECT_EQ(mixed.out, portuguese.out);
}

// Only an option declared as drawing starts the GUI side of Qt: the same
// name may mean another thing in another command.
TEST(CliDeclarations, OnlyDrawingOptionsNeedTheGuiSide)
{
    struct Case {
        QStringList args;
        bool draws;
    };
    const Case cases[] = {
        {{"trct", "--company", "1", "--employee", "010002", "--pdf", "t.pdf"}, true},
        {{"trct", "--company", "1", "--employee", "010002", "--dump"}, false},
        {{"lote", "--empresa", "1", "--mes", "03/2023", "--saida", "x", "--trct", "1"}, true},
        {{"lote", "--empresa", "1", "--mes", "03/2023", "--saida", "x"}, false},
        {{"relacionar", "--empresa", "1", "--hcodigo", "001", "--trct", "63"}, false},
        {{"words", "--pdf"}, false},
        {{"nenhum", "--pdf"}, false},
        {{}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cli::drawsPages(c.args), c.draws) << c.args.join(' ').toStdString();
}

// What quiravo-cli hands to quiravo-cli-completo: whatever draws pages or
// may sign events, and nothing else.
TEST(CliDeclarations, WhatDrawsOrSignsRunsInTheCompleteProgram)
{
    struct Case {
        QStringList args;
        bool complete;
    };
    const Case cases[] = {
        {{"trct", "--empresa", "1", "--funcionario", "010002", "--pdf", "t.pdf"}, true},
        {{"trct", "--empresa", "1", "--funcionario", "010002", "--mostrar"}, false},
        {{"informe", "--empresa", "1", "--ano", "2023"}, true},
        {{"s2299", "--empresa", "1", "--funcionario", "010002", "--sem-assinatura"}, true},
        {{"lote", "--empresa", "1", "--mes", "03/2023", "--saida", "x", "--esocial"}, true},
        {{"lote", "--empresa", "1", "--mes", "03/2023", "--saida", "x"}, false},
        {{"dirf", "--empresa", "1", "--ano", "2023", "--mostrar"}, false},
        {{"validar", "--empresa", "1", "--funcionario", "010002"}, false},
        {{"verificar", "--empresa", "1"}, false},
        {{"nenhum", "--esocial"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cli::needsCompleteProgram(c.args), c.complete) << c.args.join(' ').toStdString();
}

// Every name is unique within its scope, so no alias hides another option.
TEST(CliDeclarations, NamesAreUnique)
{
    QStringList commandNames;
    for (const cli::Command &c : cli::commands()) {
        commandNames << c.name << c.aliases;
        QStringList optionNames;
        for (const cli::Option &o : c.options) {
            optionNames << o.name << o.aliases;
            EXPECT_FALSE(o.help.isEmpty()) << c.name.toStdString() << " --" << o.name.toStdString();
        }
        EXPECT_EQ(optionNames.removeDuplicates(), 0) << c.name.toStdString();
        EXPECT_FALSE(c.summary.isEmpty());
    }
    EXPECT_EQ(commandNames.removeDuplicates(), 0);
}

// With no alias path the register's folders stay relative; the window does
// not open them, and the command does not take them from wherever it runs.
TEST_F(CliBase, ARelativeCompanyFolderIsRefusedAsTheWindowRefusesIt)
{
    const QString noAlias = fixture.root() + "/semalias.ini";
    QFile ini(noAlias);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Drives]\r\nC=C\r\n");
    ini.close();

    // From the drive's folder, LUMERA\EMPA would be found by a relative path.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(fixture.root() + "/C"));
    const CliRun run = cli({"employees", "--company", "1", "--config", noAlias}, false);
    QDir::setCurrent(before);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.lines.isEmpty());
    EXPECT_TRUE(run.err.contains(
        "a pasta da empresa LUMERA\\EMPA não é um caminho completo: confira PATH em [Folha] de " + noAlias))
        << run.err.toStdString();
}

// The command copies the shipped reference tables into the company folder,
// as the window does after its login; they are read from beside the
// program, so the test runs a copy of it from the installation's folder.
TEST_F(CliBase, TheShippedReferenceTablesAreCopiedIntoTheCompanyFolder)
{
    const QString program = fixture.programFolder() + "/quiravo-cli";
    ASSERT_TRUE(QFile::copy(quiravoCliPath(), program));
    QProcess process;
    process.start(program, {"employees", "--company", "1", "--config", fixture.iniFile()});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    for (const char *name : {"TabRubricas.DB", "TabRubricas.px", "TabRubricaTRCT.DB", "TabRubricaTRCT.px"}) {
        QFile copied(fixture.folderA() + "/" + name);
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly)) << name;
        QFile shipped(fixture.programFolder() + "/" + name);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << name;
        EXPECT_EQ(copied.readAll(), shipped.readAll()) << name;
    }
}

// quiravo-cli copied alone, without quiravo-cli-completo beside it: what
// draws says which program it needs and why it could not start it, and
// writes nothing; what does not draw still runs.
TEST_F(CliBase, WithoutTheCompleteProgramWhatDrawsSaysSo)
{
    const QString program = fixture.programFolder() + "/quiravo-cli";
    ASSERT_TRUE(QFile::copy(quiravoCliPath(), program));
    const QString pdf = fixture.root() + "/t.pdf";
    QProcess process;
    process.start(program,
                  {"trct", "--company", "1", "--employee", "010002", "--pdf", pdf, "--config", fixture.iniFile()});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 3);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(err.contains("quiravo-cli-completo")) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8("não pôde ser iniciado"))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    process.start(program, {"extenso", "1"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), "UM REAL\n");
}

// A settings file that is not a regular file, or too large to be one, is
// refused at once with its name, even where --folder would do without it.
TEST_F(CliBase, ASettingsFileThatIsNoFileIsRefused)
{
    const QString fifo = fixture.root() + "/fifo.ini";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString large = fixture.root() + "/grande.ini";
    QFile big(large);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(2 * 1024 * 1024, ';'));
    big.close();

    struct Case {
        const char *name;
        QString ini;
        QString reason;
    };
    const Case cases[] = {
        {"FIFO", fifo, "é um FIFO (pipe nomeado), não um arquivo comum"},
        {"device", "/dev/zero", "é um dispositivo, não um arquivo comum"},
        {"folder", fixture.root(), "é uma pasta, não um arquivo comum"},
        {"too large", large, "tem mais de 1 MiB"},
    };
    for (const Case &c : cases) {
        for (const QStringList &command :
             {QStringList{"companies"}, QStringList{"employees", "--folder", fixture.folderA()}}) {
            const CliRun run = cli(command + QStringList{"--config", c.ini}, false);
            EXPECT_EQ(run.exitCode, 3) << c.name;
            EXPECT_TRUE(run.err.contains("arquivo de configuração não lido: " + c.ini + " (" + c.reason + ")"))
                << c.name << ": " << run.err.toStdString();
            EXPECT_TRUE(run.lines.isEmpty()) << c.name;
        }
    }
}

}  // namespace
