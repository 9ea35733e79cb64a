// Settings, drive map, company folder, reference tables, employee query and
// handler failures: the shell's logic without a window.
#include "support/ShellFixture.h"

#include "core/Messages.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "shell/BaseSelection.h"
#include "shell/DriveMap.h"
#include "shell/EmployeeList.h"
#include "shell/ReferenceTables.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace shell;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ShellBase : public ::testing::Test { };

TEST_F(ShellBase, CompanyFolderTakesTheDriveRootOfThePathLineAndDiretorioAsStored)
{
    struct Case {
        const char *name;
        QString pathLine;
        QString diretorio;
        QString folder;
    };
    const Case cases[] = {
        {"drive root only", "PATH=C:\\X\\Y", "EMP01\\DATA", "C:\\EMP01\\DATA"},
        {"other drive", "PATH=D:\\PAYROLL\\BASE", "EMP01\\DATA", "D:\\EMP01\\DATA"},
        {"leading backslash doubles", "PATH=C:\\X", "\\EMP01", "C:\\\\EMP01"},
        {"nothing trimmed", "PATH=C:\\X", " EMP01 ", "C:\\ EMP01 "},
        {"line of seven characters", "PATH=C:", "EMP01", "C:EMP01"},
        {"line of six characters", "PATH=C", "EMP01", "CEMP01"},
        {"empty alias path", "PATH=", "EMP01", "EMP01"},
        {"empty line", "", "EMP01", "EMP01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(deriveCompanyFolder(c.pathLine, c.diretorio), c.folder) << c.name;
}

class DriveMapTest : public ShellBase {
protected:
    void SetUp() override
    {
        ShellBase::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath("c/Arquivos de Programas/Lumera"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("c/LUMERA/EMP01/DATA"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("c/Lumera/Dirf2024"));
        drives.map('c', dir.path() + "/c");
    }
    QTemporaryDir dir;
    DriveMap drives;
};

TEST_F(DriveMapTest, ResolvesComponentsWithoutRegardToCase)
{
    const QString c = dir.path() + "/c";
    struct Case {
        const char *name;
        QString text;
        QString path;
    };
    const Case cases[] = {
        {"lower case text", "c:\\arquivos de programas\\lumera", c + "/Arquivos de Programas/Lumera"},
        {"upper case drive", "C:\\EMP01\\DATA", c + "/EMP01/DATA"},  // missing: kept as written
        {"company under LUMERA", "C:\\lumera\\emp01\\data", c + "/LUMERA/EMP01/DATA"},
        {"trailing separator", "C:\\Lumera\\Dirf2024\\", c + "/Lumera/Dirf2024"},
        {"doubled separator", "C:\\\\LUMERA\\EMP01", c + "/LUMERA/EMP01"},
        {"forward slashes", "C:/lumera/emp01", c + "/LUMERA/EMP01"},
        {"drive root", "C:\\", c},
        {"dot components", "C:\\.\\LUMERA\\.\\EMP01", c + "/LUMERA/EMP01"},
        {"dot-dot never leaves the drive", "C:\\..\\..\\LUMERA", c + "/LUMERA"},
        {"dot-dot inside", "C:\\LUMERA\\EMP01\\..\\EMP01", c + "/LUMERA/EMP01"},
        {"unmapped drive", "D:\\LUMERA", ""},
        {"relative text", "LUMERA\\EMP01", ""},
        {"empty text", "", ""},
    };
    for (const Case &k : cases)
        EXPECT_EQ(drives.resolve(k.text), k.path) << k.name;
}

TEST_F(DriveMapTest, ExistingFolderOnlyForFoldersThatExist)
{
    EXPECT_EQ(drives.existingFolder("c:\\lumera\\EMP01\\data"), dir.path() + "/c/LUMERA/EMP01/DATA");
    EXPECT_EQ(drives.existingFolder("C:\\LUMERA\\EMP09"), "");
    EXPECT_EQ(drives.existingFolder("D:\\"), "");
    EXPECT_EQ(drives.existingFolder(dir.path() + "/c/LUMERA"), dir.path() + "/c/LUMERA");  // a local folder
    writeFile(dir.path() + "/c/LUMERA/file.txt", "x");
    EXPECT_EQ(drives.existingFolder("C:\\LUMERA\\FILE.TXT"), "") << "a file is no folder";
}

TEST_F(ShellBase, SettingsReadWindowsPathsAndDrivesRelativeToTheIni)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/conf/quiravo.ini",
              "; Quiravo\r\n[folha]\r\npath = C:\\LUMERA\\FOLHA\r\n[Drives]\r\nC=demo/C\r\nd:=/mnt/d\r\n"
              "[Ajuda]\r\nHost=ajuda.example\r\n");
    const Settings s = Settings::load(dir.path() + "/conf/quiravo.ini", "/opt/prog");
    EXPECT_TRUE(s.isLoaded()) << s.problem.toStdString();
    EXPECT_EQ(s.folhaPath, "C:\\LUMERA\\FOLHA");
    EXPECT_EQ(s.aliasPathLine(), "PATH=C:\\LUMERA\\FOLHA");
    EXPECT_EQ(s.drives.folderOf('c'), dir.path() + "/conf/demo/C");
    EXPECT_EQ(s.drives.folderOf('D'), "/mnt/d");
    EXPECT_EQ(s.helpHost, "ajuda.example");
    EXPECT_EQ(s.programFolder, "/opt/prog");
}

TEST_F(ShellBase, SettingsWrittenByQtReadTheSame)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/q.ini", "[Folha]\nPATH=C:\\\\LUMERA\\\\FOLHA\n[Drives]\nC=\"C\"\nE=demo\\\\E\n");
    const Settings s = Settings::load(dir.path() + "/q.ini", dir.path());
    EXPECT_EQ(s.folhaPath, "C:\\LUMERA\\FOLHA");
    EXPECT_EQ(s.drives.folderOf('C'), dir.path() + "/C");
    EXPECT_EQ(s.drives.folderOf('E'), dir.path() + "/demo/E");
}

// [eSocial]: a certificate by drive path through the map, a schema folder
// relative to the file; the environment is 2 unless the file says 1.
TEST_F(ShellBase, EsocialSettings)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/C/Certs");
    writeFile(dir.path() + "/q.ini",
              "[Drives]\nC=C\n[eSocial]\nCertificado=C:\\CERTS\\a1.pfx\nEsquemas=esquemas\\v1\nAmbiente=1\n"
              "Lotacao=LOT 01\nTabelaRubricas=FOLHA\nMatricula=RG\n");
    const Settings s = Settings::load(dir.path() + "/q.ini", dir.path());
    EXPECT_EQ(s.esocial.certificate, dir.path() + "/C/Certs/a1.pfx");
    EXPECT_EQ(s.esocial.schemaFolder, dir.path() + "/esquemas/v1");
    EXPECT_EQ(s.esocial.environment, 1);
    EXPECT_EQ(s.esocial.lotacao, "LOT 01");
    EXPECT_EQ(s.esocial.rubricTable, "FOLHA");
    EXPECT_EQ(s.esocial.registrationField, "RG");

    writeFile(dir.path() + "/q.ini", "[eSocial]\nAmbiente=produção\n");
    const Settings other = Settings::load(dir.path() + "/q.ini", dir.path());
    EXPECT_EQ(other.esocial.environment, 2);
    EXPECT_EQ(other.esocial.certificate, "");
    EXPECT_EQ(other.esocial.schemaFolder, "");
}

TEST_F(ShellBase, MissingSettingsGiveNoBaseAndAClearRegisterMessage)
{
    QTemporaryDir dir;
    const Settings s = Settings::load(dir.path() + "/none.ini", dir.path());
    EXPECT_FALSE(s.isLoaded());
    EXPECT_TRUE(s.drives.isEmpty());
    EXPECT_EQ(companyFolderText(s, "LUMERA\\EMP01"), "LUMERA\\EMP01");
    EXPECT_EQ(existingFolder(s, companyFolderText(s, "LUMERA\\EMP01")), "");

    payroll::Table empresas;
    try {
        openCompanyRegister(s, empresas);
        FAIL() << "the register opened without settings";
    } catch (const payroll::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("empresaFolha.DB")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("none.ini")) << e.message().toStdString();
    }
    EXPECT_FALSE(empresas.isOpen());
}

// Opening a FIFO waits for a writer and /dev/zero never ends: only a
// regular file, of at most 1 MiB, is read.
TEST_F(ShellBase, OnlyARegularSettingsFileOfAtMostOneMiBIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/fifo.ini";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, dir.path() + "/link.ini"));
    QDir().mkpath(dir.path() + "/pasta.ini");
    const QByteArray settings = "[Folha]\nPATH=C:\\X\n;";
    writeFile(dir.path() + "/limite.ini", settings + QByteArray(Settings::kMaxFileSize - settings.size(), ';'));
    writeFile(dir.path() + "/grande.ini", settings + QByteArray(Settings::kMaxFileSize - settings.size() + 1, ';'));

    struct Case {
        const char *name;
        QString file;
        QString reason;
    };
    const Case refused[] = {
        {"FIFO", fifo, "é um FIFO (pipe nomeado), não um arquivo comum"},
        {"link to a FIFO", dir.path() + "/link.ini", "é um FIFO (pipe nomeado), não um arquivo comum"},
        {"device", "/dev/zero", "é um dispositivo, não um arquivo comum"},
        {"folder", dir.path() + "/pasta.ini", "é uma pasta, não um arquivo comum"},
        {"one byte too many", dir.path() + "/grande.ini", "tem mais de 1 MiB"},
    };
    for (const Case &c : refused) {
        const Settings s = Settings::load(c.file, dir.path());
        EXPECT_FALSE(s.isLoaded()) << c.name;
        EXPECT_TRUE(s.refused) << c.name;
        EXPECT_EQ(s.problem, "arquivo de configuração não lido: " + c.file + " (" + c.reason + ")") << c.name;
        EXPECT_TRUE(s.folhaPath.isEmpty()) << c.name;
    }

    const Settings atTheLimit = Settings::load(dir.path() + "/limite.ini", dir.path());
    EXPECT_TRUE(atTheLimit.isLoaded()) << atTheLimit.problem.toStdString();
    EXPECT_EQ(atTheLimit.folhaPath, "C:\\X");
    const Settings missing = Settings::load(dir.path() + "/none.ini", dir.path());
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_FALSE(missing.refused) << "a missing file is no mistake: --folder does without it";
}

TEST_F(ShellBase, SettingsFileComesFromOptionThenEnvironmentThenProgramFolder)
{
    qunsetenv("QUIRAVO_CONFIG");
    EXPECT_EQ(Settings::locate("", "/opt/prog"), "/opt/prog/quiravo.ini");
    qputenv("QUIRAVO_CONFIG", "/etc/quiravo/env.ini");
    EXPECT_EQ(Settings::locate("", "/opt/prog"), "/etc/quiravo/env.ini");
    EXPECT_EQ(Settings::locate("/tmp/option.ini", "/opt/prog"), "/tmp/option.ini");
    qunsetenv("QUIRAVO_CONFIG");
}

TEST_F(ShellBase, CompanyRegisterGivesTheFoldersOfTheCompanies)
{
    ShellFixture fixture;
    const Settings s = Settings::load(fixture.iniFile(), fixture.programFolder());
    payroll::Table empresas;
    openCompanyRegister(s, empresas);
    ASSERT_TRUE(locateCompany(empresas, "2"));
    EXPECT_EQ(companyFolderText(s, empresas.text("Diretorio")), "C:\\\\EMPB");
    EXPECT_EQ(existingFolder(s, "C:\\\\EMPB"), fixture.folderB());
    ASSERT_TRUE(locateCompany(empresas, "01"));
    EXPECT_EQ(existingFolder(s, companyFolderText(s, empresas.text("Diretorio"))), fixture.folderA());
    ASSERT_TRUE(locateCompany(empresas, "3"));
    EXPECT_EQ(existingFolder(s, companyFolderText(s, empresas.text("Diretorio"))), "");
    EXPECT_FALSE(locateCompany(empresas, "9"));
    EXPECT_FALSE(locateCompany(empresas, "x"));
}

class ReferenceTablesTest : public ShellBase {
protected:
    void SetUp() override
    {
        ShellBase::SetUp();
        program = dir.path() + "/prog";
        company = dir.path() + "/emp";
        QDir().mkpath(company);
        for (const char *name : {"TabRubricas.DB", "TabRubricas.px", "TabRubricaTRCT.DB", "TabRubricaTRCT.px"})
            writeFile(program + "/" + name, QByteArray("shipped ") + name);
    }
    QTemporaryDir dir;
    QString program;
    QString company;
};

TEST_F(ReferenceTablesTest, CopiesBothTablesWithTheirIndexes)
{
    copyMissingReferenceTables(program, company);
    for (const char *name : {"TabRubricas.DB", "TabRubricas.px", "TabRubricaTRCT.DB", "TabRubricaTRCT.px"})
        EXPECT_EQ(readFile(company + "/" + name), QByteArray("shipped ") + name) << name;
}

TEST_F(ReferenceTablesTest, ATablePresentGetsNeitherFileEvenWithoutItsIndex)
{
    writeFile(company + "/TABRUBRICAS.DB", "the company's own");
    copyMissingReferenceTables(program, company);
    EXPECT_FALSE(QFile::exists(company + "/TabRubricas.DB"));
    EXPECT_FALSE(QFile::exists(company + "/TabRubricas.px"));
    EXPECT_EQ(readFile(company + "/TABRUBRICAS.DB"), "the company's own");
    EXPECT_TRUE(QFile::exists(company + "/TabRubricaTRCT.DB"));
}

TEST_F(ReferenceTablesTest, NeverOverwritesAnIndexThatIsThere)
{
    writeFile(company + "/TabRubricaTRCT.px", "the company's index");
    copyMissingReferenceTables(program, company);
    EXPECT_EQ(readFile(company + "/TabRubricaTRCT.DB"), "shipped TabRubricaTRCT.DB");
    EXPECT_EQ(readFile(company + "/TabRubricaTRCT.px"), "the company's index");
}

TEST_F(ReferenceTablesTest, MissingSourcesAndFoldersAreIgnored)
{
    QFile::remove(program + "/TabRubricas.px");
    QFile::remove(program + "/TabRubricaTRCT.DB");
    copyMissingReferenceTables(program, company);
    EXPECT_TRUE(QFile::exists(company + "/TabRubricas.DB"));
    EXPECT_FALSE(QFile::exists(company + "/TabRubricas.px"));
    EXPECT_FALSE(QFile::exists(company + "/TabRubricaTRCT.DB"));
    EXPECT_TRUE(QFile::exists(company + "/TabRubricaTRCT.px"));

    copyMissingReferenceTables(program, dir.path() + "/missing");
    copyMissingReferenceTables(program, "");
    EXPECT_FALSE(QFile::exists(dir.path() + "/missing"));
}

// The copy cut short at each step, as by a kill: the next copy gives the
// company the whole shipped pair and nothing else, never a .DB alone.
TEST_F(ReferenceTablesTest, ACopyCutShortAtAnyStepIsCompletedByTheNext)
{
    using payroll::faults::FailAt;
    const FailAt steps[] = {FailAt::ReferenceIndexCopied, FailAt::ReferenceDataCopied, FailAt::ReferenceIndexRenamed};
    for (const FailAt step : steps) {
        QDir(company).removeRecursively();
        QDir().mkpath(company);
        payroll::faults::setFailurePoint(step, 0, payroll::faults::Failure::Crash);
        EXPECT_THROW(copyMissingReferenceTables(program, company), payroll::faults::SimulatedCrash);
        payroll::faults::setFailurePoint(FailAt::Nothing);
        // Whatever the crash left, TabRubricas.DB is not there without its index.
        EXPECT_FALSE(QFile::exists(company + "/TabRubricas.DB") && !QFile::exists(company + "/TabRubricas.px"));

        EXPECT_EQ(copyMissingReferenceTables(program, company), QString());
        EXPECT_EQ(QDir(company).entryList(QDir::Files, QDir::Name),
                  (QStringList{"TabRubricaTRCT.DB", "TabRubricaTRCT.px", "TabRubricas.DB", "TabRubricas.px"}));
        for (const char *name : {"TabRubricas.DB", "TabRubricas.px", "TabRubricaTRCT.DB", "TabRubricaTRCT.px"})
            EXPECT_EQ(readFile(company + "/" + name), QByteArray("shipped ") + name) << name;
    }
}

TEST_F(ReferenceTablesTest, TheShippedTableWithoutItsIndexGetsTheShippedIndex)
{
    writeFile(company + "/TabRubricas.DB", "shipped TabRubricas.DB");
    EXPECT_EQ(copyMissingReferenceTables(program, company), QString());
    EXPECT_EQ(readFile(company + "/TabRubricas.px"), "shipped TabRubricas.px");
}

TEST_F(ReferenceTablesTest, AFailedCopySaysWhyAndLeavesNothing)
{
    ASSERT_EQ(::chmod(QFile::encodeName(company).constData(), 0500), 0);
    if (QFile(company + "/probe").open(QIODevice::WriteOnly)) {
        ::chmod(QFile::encodeName(company).constData(), 0700);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    const QString problem = copyMissingReferenceTables(program, company);
    ::chmod(QFile::encodeName(company).constData(), 0700);
    EXPECT_TRUE(problem.contains("TabRubricas")) << problem.toStdString();
    EXPECT_TRUE(problem.contains("permissão negada")) << problem.toStdString();
    EXPECT_TRUE(QDir(company).entryList(QDir::Files).isEmpty());
}

TEST_F(ShellBase, EmployeeQueryBindsTheTypedValues)
{
    payroll::Query qFunc;
    // No base: the query is built, then refused with a clear message.
    try {
        AbrirQueryFuncionario(qFunc, "010036", "D'ÁVILA", "NR_CPF");
        FAIL() << "opened without a base";
    } catch (const payroll::DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("Nenhuma base")) << e.message().toStdString();
    }
    EXPECT_EQ(qFunc.sql(),
              (QStringList{" SELECT *FROM Cadfun", " Where nome is not null ", " and NOME LIKE ?", " and CODFUN = ?",
                           "order by NR_CPF"}));
    EXPECT_EQ(qFunc.params(), (QVariantList{"%D'ÁVILA%", "010036"}));

    try {
        AbrirQueryFuncionario(qFunc, "", "", "NR_CPF");
    } catch (const payroll::DatabaseError &) {
    }
    EXPECT_EQ(qFunc.sql(), (QStringList{" SELECT *FROM Cadfun", " Where nome is not null ", "order by NR_CPF"}));
    EXPECT_TRUE(qFunc.params().isEmpty());

    EXPECT_THROW(AbrirQueryFuncionario(qFunc, "", "", "NR_CPF; DROP TABLE Cadfun"), payroll::DatabaseError);

    // A job names the fields it reads; each must be a plain field name.
    try {
        AbrirQueryFuncionario(qFunc, "", "", "NR_CPF", {"CODFUN", "NOME"});
    } catch (const payroll::DatabaseError &) {
    }
    EXPECT_EQ(qFunc.sql(),
              (QStringList{" SELECT CODFUN, NOME FROM Cadfun", " Where nome is not null ", "order by NR_CPF"}));
    EXPECT_THROW(AbrirQueryFuncionario(qFunc, "", "", "NR_CPF", {"CODFUN", "NOME FROM Cadfun; --"}),
                 payroll::DatabaseError);
}

class EmployeeSearch : public ShellBase {
protected:
    QStringList names(const QString &code, const QString &name)
    {
        payroll::Query qFunc;
        qFunc.setFolder(fixture.folderA());
        AbrirQueryFuncionario(qFunc, code, name, "NR_CPF");
        QStringList found;
        for (qFunc.first(); !qFunc.isEmpty() && !qFunc.eof(); qFunc.next())
            found << qFunc.text("NOME");
        return found;
    }
    ShellFixture fixture;
};

TEST_F(EmployeeSearch, FiltersByPartOfTheNameAndByTheExactCode)
{
    const QStringList all{"MARIA SILVA", "ANA SILVIA", "JOSÉ D'ÁVILA", "CARLOS 100% SANTOS"};
    EXPECT_EQ(names("", ""), all) << "no filter: every named employee, by CPF";
    EXPECT_EQ(names("", "D'ÁVILA"), QStringList{"JOSÉ D'ÁVILA"});
    EXPECT_EQ(names("", "SILV"), (QStringList{"MARIA SILVA", "ANA SILVIA"}));
    EXPECT_EQ(names("", "SILV_A"), QStringList{"ANA SILVIA"}) << "_ stays a wildcard";
    EXPECT_EQ(names("", "%"), all) << "% stays a wildcard";
    EXPECT_EQ(names("010036", ""), QStringList{"JOSÉ D'ÁVILA"});
    EXPECT_EQ(names("10036", ""), QStringList{}) << "the code is compared as typed";
    EXPECT_EQ(names("010039", ""), QStringList{}) << "an employee without a name never shows";
    EXPECT_EQ(names("010037", "ANA"), QStringList{}) << "both filters together";
    EXPECT_EQ(names("010038", "ANA"), QStringList{"ANA SILVIA"});
    EXPECT_EQ(names("' OR '1'='1", ""), QStringList{});
}

// What an editor of CADFUN does after saving: the list is read again with
// the operator's filters and the edited employee stays current.
class EmployeeListReopen : public ShellBase {
protected:
    EmployeeListReopen() { session.QFunc().setFolder(fixture.folderA()); }

    void rename(const QString &codfun, const QString &nome)
    {
        payroll::Table cadfun("CADFUN");
        cadfun.setFolder(fixture.folderA());
        cadfun.open();
        ASSERT_TRUE(cadfun.locate("CODFUN", codfun));
        cadfun.setValue("NOME", nome);
        cadfun.post();
    }

    QStringList listed()
    {
        payroll::Query &qFunc = session.QFunc();
        const int current = qFunc.recNo();
        QStringList found;
        for (qFunc.first(); !qFunc.isEmpty() && !qFunc.eof(); qFunc.next())
            found << qFunc.text("NOME");
        qFunc.setRecNo(current);
        return found;
    }

    ShellFixture fixture;
    Session session{Settings()};
    // The current employee each time the lists are told to follow.
    QStringList followed;
    QMetaObject::Connection follower = QObject::connect(&session, &Session::employeesChanged, [this] {
        payroll::Query &qFunc = session.QFunc();
        followed << (qFunc.isOpen() && !qFunc.isEmpty() ? qFunc.text("CODFUN") : QString());
    });
};

TEST_F(EmployeeListReopen, KeepsTheFiltersAndTheCurrentEmployeeAndShowsTheChange)
{
    session.reopenEmployees();
    EXPECT_FALSE(session.QFunc().isOpen()) << "no list yet: nothing to reopen";
    EXPECT_TRUE(followed.isEmpty());

    session.AbrirQueryFuncionario("", "SILV", "NR_CPF");
    ASSERT_EQ(listed(), (QStringList{"MARIA SILVA", "ANA SILVIA"}));
    session.QFunc().setRecNo(1);
    rename("010038", "ANA SILVIA SOUZA");
    followed.clear();

    session.reopenEmployees();
    EXPECT_EQ(listed(), (QStringList{"MARIA SILVA", "ANA SILVIA SOUZA"})) << "the name filter is kept";
    EXPECT_EQ(session.QFunc().text("CODFUN"), "010038");
    EXPECT_EQ(followed, QStringList{"010038"}) << "the lists follow once, already on the kept employee";

    rename("010038", "ANA SOUZA");
    session.reopenEmployees();
    EXPECT_EQ(listed(), QStringList{"MARIA SILVA"});
    EXPECT_EQ(session.QFunc().text("CODFUN"), "010037") << "no longer listed: the first row";

    session.AbrirQueryFuncionario("010038", "", "NOME");
    rename("010038", "ANA");
    session.reopenEmployees();
    EXPECT_EQ(listed(), QStringList{"ANA"}) << "the code filter is kept";
}

TEST_F(EmployeeListReopen, AFailedReopenEmptiesTheListsAndReports)
{
    session.AbrirQueryFuncionario("", "", "NR_CPF");
    ASSERT_TRUE(QFile::remove(fixture.folderA() + "/CADFUN.DB"));
    followed.clear();
    EXPECT_THROW(session.reopenEmployees(), payroll::DatabaseError);
    EXPECT_FALSE(session.QFunc().isOpen());
    EXPECT_EQ(followed, QStringList{QString()}) << "the lists let go of the old rows";
}

TEST_F(ShellBase, AFailingHandlerShowsItsOwnTextAndKeepsWhatItDid)
{
    core::ScriptedMessages boxes;
    int steps = 0;
    const bool ok = core::runHandler([&] {
        ++steps;
        throw payroll::DatabaseError("Tabela Cadfun não encontrada na pasta X.");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(boxes.errors(), QStringList{"Tabela Cadfun não encontrada na pasta X."});
    EXPECT_TRUE(core::runHandler([] {}));
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(ShellBase, ScriptedBoxesAnswerInOrderAndCancelGivesTheProposal)
{
    core::ScriptedMessages boxes;
    boxes.answerQuestions({true, false});
    boxes.answerInputs({"2024", QString()});
    EXPECT_TRUE(core::messages().question("Substituir?"));
    EXPECT_FALSE(core::messages().question("Continuar?"));
    EXPECT_FALSE(core::messages().question("Sem resposta?"));
    EXPECT_EQ(core::messages().input("DIRF", "Ano base", "2023"), "2024");
    EXPECT_EQ(core::messages().input("DIRF", "Ano base", "2023"), "2023");
    EXPECT_EQ(core::messages().input("DIRF", "Ano base", "2023"), "2023");
    EXPECT_EQ(boxes.shown().size(), 6);
}

}  // namespace
