// quiravo-cli companies / branches / employees on a small installation.
#include "support/ShellFixture.h"

#include "support/CliRunner.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(run.lines, (QStringList{"Codigo\tNome\tDiretorio\tPasta", "1\tEMPRESA A\tLUMERA\\EMPA\tC:\\LUMERA\\EMPA",
                                      "2\tEMPRESA B\t\\EMPB\tC:\\\\EMPB",
                                      "3\tEMPRESA C\tLUMERA\\EMP09\tC:\\LUMERA\\EMP09"}));
}

TEST_F(CliBase, BranchesOfACompanyAndTheChosenOne)
{
    CliRun run = cli({"branches", "--company", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 4);
    EXPECT_EQ(run.lines[0],
              "CGC\tNOME\tFIL_CEP\tFIL_ENDERE\tFIL_NUMERO\tFIL_BAIRRO\tFIL_CIDADE\tFIL_ESTADO\tCOD_CNAE\tCODIGO");
    EXPECT_EQ(run.lines[1], QStringLiteral("11111111000111\tMATRIZ\t01001000\tAV PAULISTA\t1000\tBELA VISTA\t"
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
        {"missing folder", {"employees", "--company", "3"}, 1, "C:\\LUMERA\\EMP09"},
        {"unknown company", {"branches", "--company", "9"}, 1, "empresa 9"},
        {"unknown branch", {"employees", "--company", "1", "--branch", "NENHUMA"}, 1, "filial não encontrada"},
        {"unmapped drive", {"employees", "--folder", "D:\\EMP"}, 1, "D:\\EMP"},
        {"no base named", {"employees"}, 2, "--company"},
        {"both named", {"employees", "--company", "1", "--folder", "/tmp"}, 2, "--company"},
    };
    for (const Case &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.lines.isEmpty()) << c.name;
    }

    const CliRun run = cli({"companies", "--config", fixture.root() + "/none.ini"}, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("none.ini")) << run.err.toStdString();
}

}  // namespace
