// The alimony recipients, pension entity and health-plan operator the
// operator supplies: their checks, the CLI's forms and the company's file.
#include "dirf/ThirdParties.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace dirf;

const AlimonyRecipient kLucia{"11144477735", "52998224725", "21/12/2010", "Lúcia Andrade", "04"};

TEST(DirfThirdParties, RecipientChecks)
{
    EXPECT_EQ(recipientProblem(kLucia), "");
    struct Case {
        const char *name;
        std::function<void(AlimonyRecipient &)> change;
        const char *message;
    };
    const Case cases[] = {
        {"CpfCheckDigit", [](auto &r) { r.cpf = "52998224726"; }, "CPF \"52998224726\" inválido"},
        {"BirthNotADate", [](auto &r) { r.nascimento = "31/02/2010"; }, "data de nascimento \"31/02/2010\""},
        {"BirthInTheFuture", [](auto &r) { r.nascimento = "01/01/2999"; }, "data de nascimento"},
        {"NoName", [](auto &r) { r.nome = " "; }, "sem nome"},
        {"RelationOutsideTheTable", [](auto &r) { r.relacao = "4"; }, "relação de dependência \"4\""},
    };
    for (const Case &c : cases) {
        AlimonyRecipient r = kLucia;
        c.change(r);
        const QString problem = recipientProblem(r);
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.message))) << c.name << ": " << problem.toStdString();
        EXPECT_TRUE(problem.contains("11144477735")) << c.name;  // names the employee
    }
    AlimonyRecipient compact = kLucia;
    compact.nascimento = "20101221";
    EXPECT_EQ(recipientProblem(compact), "");
}

TEST(DirfThirdParties, EntityAndOperatorChecks)
{
    EXPECT_EQ(pensionEntityProblem({"16513178000176", "PREVIDENCIA XYZ"}), "");
    EXPECT_TRUE(pensionEntityProblem({"16513178000177", "PREVIDENCIA XYZ"}).contains("CNPJ"));
    EXPECT_TRUE(pensionEntityProblem({"16513178000176", ""}).contains("nome"));
    EXPECT_EQ(operatorProblem({"16513178000176", "UNIMED", "343889"}), "");
    EXPECT_TRUE(operatorProblem({"12345678000100", "UNIMED", "343889"}).contains("CNPJ"));
    EXPECT_TRUE(operatorProblem({"16513178000176", "", "343889"}).contains("nome"));
    for (const char *ans : {"34388", "3438890", "34388a", ""})
        EXPECT_TRUE(operatorProblem({"16513178000176", "UNIMED", ans}).contains("seis dígitos")) << ans;
}

TEST(DirfThirdParties, CommandLineForms)
{
    QString error;
    const AlimonyRecipient r = parseRecipient("11144477735:52998224725:21/12/2010:Lúcia Andrade:04", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(r.cpfTrabalhador, "11144477735");
    EXPECT_EQ(r.nome, "Lúcia Andrade");
    EXPECT_EQ(r.relacao, "04");
    parseRecipient("11144477735:52998224725:21/12/2010:Lúcia", &error);
    EXPECT_TRUE(error.contains("CPF_TRABALHADOR:CPF:NASCIMENTO:NOME:RELACAO"));

    error.clear();
    const PensionEntity e = parsePensionEntity("16513178000176:PREVIDENCIA: XYZ", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(e.nome, "PREVIDENCIA: XYZ");

    const HealthPlanOperator op = parseOperator("16513178000176:UNIMED BH:343889", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(op.cnpj, "16513178000176");
    EXPECT_EQ(op.nome, "UNIMED BH");
    EXPECT_EQ(op.ans, "343889");
    parseOperator("343889", &error);  // the ANS code alone, as before
    EXPECT_TRUE(error.contains("CNPJ:NOME:ANS"));
}

TEST(DirfThirdParties, KeptBesideTheCompanyTables)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(loadThirdParties(dir.path()).recipients.isEmpty());  // none yet

    ThirdParties parties;
    parties.setRecipient(kLucia);
    AlimonyRecipient changed = kLucia;
    changed.nome = "Lúcia Andrade Souza";
    parties.setRecipient(changed);  // one per employee: replaced
    parties.previdencia = {"16513178000176", "PREVIDENCIA XYZ"};
    parties.operadora = {"16513178000176", "UNIMED BH", "343889"};
    QString error;
    ASSERT_TRUE(saveThirdParties(dir.path(), parties, &error)) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"quiravo-dirf.json"});

    const ThirdParties read = loadThirdParties(dir.path(), &error);
    ASSERT_EQ(read.recipients.size(), 1);
    EXPECT_EQ(read.recipientOf("11144477735")->nome, "Lúcia Andrade Souza");
    EXPECT_EQ(read.recipientOf("22255588846"), nullptr);
    EXPECT_EQ(read.previdencia.nome, "PREVIDENCIA XYZ");
    EXPECT_EQ(read.operadora.ans, "343889");

    // A damaged file reads as nothing kept, and says so.
    QFile damaged(thirdPartiesFile(dir.path()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{ nao e json");
    damaged.close();
    error.clear();
    EXPECT_TRUE(loadThirdParties(dir.path(), &error).recipients.isEmpty());
    EXPECT_TRUE(error.contains("quiravo-dirf.json"));
}

}  // namespace
