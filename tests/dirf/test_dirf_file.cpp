// The DIRF file: export texts, beneficiaries, checks, records and the
// writing of the file.
#include "dirf/DirfFile.h"
#include "dirf/EmployeeSelection.h"

#include "support/QStringPrinter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using core::Money;
using namespace dirf;

Money reais(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// What a generation came to, as the window and the command tell it apart.
enum class FileStatus { Written, CheckFailed, NoBeneficiary, Failed };
struct FileResult {
    FileStatus status;
    QString message;  // the success message, the finding or the refusal
};

FileResult generated(const DeclarationSource &source, const QString &target)
{
    const core::Outcome<DirfWriting> outcome = generateDirf(source, target);
    if (outcome.refused())
        return {FileStatus::Failed, outcome.refusal()};
    const QString found = outcome.findings().join('\n');
    if (outcome->nobodyQualifies)
        return {FileStatus::NoBeneficiary, found};
    if (outcome.hasFindings())
        return {FileStatus::CheckFailed, found};
    EXPECT_TRUE(outcome->written());
    return {FileStatus::Written, outcome->message};
}

TEST(DirfExportText, CentsWithoutSeparators)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1234,56", "123456"}, {"3500", "350000"}, {"0,50", "050"}, {"0,07", "007"}, {"1000000", "100000000"},
        {"0,005", "001"},      {"0,0049", "000"},  {"0", ""},       {"-0,07", ""},   {"-1234,56", ""},
        {"12,3456", "1235"}};
    for (const auto &[amount, text] : cases)
        EXPECT_EQ(exportText(reais(amount)), QString::fromLatin1(text)) << amount;
}

TEST(DirfThreshold, DecimalCommaWithoutGrouping)
{
    QString error;
    EXPECT_EQ(parseThreshold("22487,25", &error), reais("22487,25"));
    EXPECT_EQ(parseThreshold("22487", &error), reais("22487"));
    EXPECT_EQ(parseThreshold("", &error), std::nullopt);
    EXPECT_TRUE(error.isEmpty());
    for (const char *bad : {"22.487,25", "abc", "22487.25", "1e3", " "}) {
        error.clear();
        EXPECT_EQ(parseThreshold(bad, &error), std::nullopt) << bad;
        EXPECT_TRUE(error.contains("O teto mínimo")) << bad;
    }
}

struct BeneficiaryCase {
    const char *name;
    const char *rend, *imposto, *isentos, *outros;
    const char *teto;  // nullptr: no minimum
    bool beneficiary;
};

const BeneficiaryCase kBeneficiaries[] = {
    {"AboveMinimumNoTax", "30000", "0", "0", "0", "22487,25", true},
    {"BelowMinimumNoTax", "20000", "0", "0", "0", "22487,25", false},
    {"BelowMinimumWithTax", "20000", "150", "0", "0", "22487,25", true},
    {"AtTheMinimum", "22487,25", "0", "0", "0", "22487,25", true},
    {"BelowMinimumOnlyExempt", "0", "0", "500", "0", "22487,25", false},
    {"NoMinimumOnlyAlimony", "0", "0", "0", "610", nullptr, true},
    {"NoMinimumNothing", "0", "0", "0", "0", nullptr, false},
    {"NoMinimumNegative", "-100", "0", "0", "50", nullptr, false},
    {"ZeroMinimumExemptOnly", "0", "0", "500", "0", "0", true},
    {"ZeroMinimumAnyPositiveTotal", "0", "0", "0", "100", "0", true},
};

class Beneficiaries : public ::testing::TestWithParam<BeneficiaryCase> { };

TEST_P(Beneficiaries, ThreeBranches)
{
    const BeneficiaryCase &c = GetParam();
    BeneficiaryTotals t{reais(c.rend), reais(c.imposto), reais(c.isentos), {}};
    t.soma = t.rendTributavel + t.impostoRetido + t.isentos + reais(c.outros);
    const std::optional<Money> teto = c.teto ? std::optional<Money>(reais(c.teto)) : std::nullopt;
    EXPECT_EQ(isBeneficiary(t, teto), c.beneficiary);
}

INSTANTIATE_TEST_SUITE_P(Dirf, Beneficiaries, ::testing::ValuesIn(kBeneficiaries),
                         [](const auto &row) { return std::string(row.param.name); });

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// A declaration over hand-made values: the lines and the file.
class DirfFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source.inputs.DblResponsavel = "Helena Prado";
        source.inputs.eCpfDeclarante = "98765432100";
        source.inputs.CbxNaturezaDeclarante = naturezaItems().first();
        source.responsible = Responsible{"Helena Prado", "11144477735", "051", "32145678", "h@x.br"};
        source.branch = {"001", "12345678000195", "CONFECÇÕES AURORA"};
        source.JvFuncionarios = list.get();
        source.TmpValoresExportar = table.get();
    }

    void addEmployee(const QString &cpf, const QString &nome, const YearValues &values, bool enviar = true)
    {
        list->append();
        list->setValue("Enviar", enviar);
        list->setValue("Codigo", cpf.left(6));
        list->setValue("Nome", nome);
        list->setValue("Cpf", cpf);
        list->post();
        appendEmployee(*table, 1, cpf, cpf.left(6), values);
    }

    QStringList lines()
    {
        QString error;
        return dirfLines(source, beneficiaries(*list, *table, parseThreshold(source.inputs.eTetoMinimo, &error)));
    }

    std::unique_ptr<core::MemTable> list = newEmployeeList();
    std::unique_ptr<core::MemTable> table = newValuesTable();
    DeclarationSource source;
    QTemporaryDir dir;
};

YearValues every(ValueField field, const char *amount)
{
    YearValues y{};
    for (auto &m : y)
        m[field] = reais(amount);
    return y;
}

TEST_F(DirfFileTest, RecordsInTheLayoutOrder)
{
    YearValues a = every(RendTributavel, "3500");
    a[0][PrevOficial] = reais("385");
    a[1][Dependentes] = reais("189,59");
    a[2][DescontoSimplificado] = reais("528");
    a[3][ImpostoRetido] = reais("93,06");
    a[4][PrevPrivadaComFapi] = reais("10");
    a[5][PensaoAlimenticia] = reais("0,07");
    a[6][Isentos_IndenizaOuRescisa] = reais("1800");
    a[7][RendTributavel] = reais("-50");  // a negative month: empty field
    addEmployee("11144477735", "Alice Andrade", a);
    addEmployee("22255588846", "Bruno Barros", every(RendTributavel, "30000"), false);  // not selected

    // A monthly record: its name, then thirteen fields, each ended by "|".
    const auto rec = [](const char *name, std::initializer_list<std::pair<int, const char *>> months) {
        QStringList fields(13);
        for (const auto &[month, text] : months)
            fields[month - 1] = text;
        return QString(name) + "|" + fields.join("|") + "|";
    };
    QStringList rtrt(13, "350000");
    rtrt[7] = "";
    source.parties.setRecipient({"11144477735", "52998224725", "21/12/2010", "Lúcia Andrade", "04"});
    source.parties.previdencia = {"16513178000176", "PREVIDENCIA XYZ"};
    const QStringList expected = {
        "Dirf|2024|2023|N||B3VH8RQ|",
        "RESPO|11144477735|Helena Prado|51|32145678|||h@x.br|",
        "DECPJ|12345678000195|CONFECÇÕES AURORA|0|98765432100|N|N|N|N|N|N|N|N||",
        "IDREC|0561|",
        "BPFDEC|11144477735|Alice Andrade||S|S|",
        "RTRT|" + rtrt.join("|") + "|",
        rec("RTPO", {{1, "38500"}}),
        "INFPC|16513178000176|PREVIDENCIA XYZ|",
        rec("RTPP", {{5, "1000"}}),
        rec("RTDP", {{2, "18959"}}),
        "INFPA|52998224725|20101221|Lúcia Andrade|04|",
        rec("RTPA", {{6, "007"}}),
        rec("RTDS", {{3, "52800"}}),
        rec("RTIRF", {{4, "9306"}}),
        rec("RIIRP", {{7, "180000"}}),
        "FIMDirf|",
    };
    EXPECT_EQ(rec("RTPO", {{1, "38500"}}).count('|'), 14);
    EXPECT_EQ(lines(), expected);

    // The simplified discount exists from the 2024 declaration on.
    source.inputs.eAnoBase = "2022";
    source.inputs.eAnoReferencia = "2023";
    source.inputs.eIdentificadorEstrutura = "ARNZRXP";
    const QStringList before2024 = lines();
    EXPECT_FALSE(before2024.join('\n').contains("RTDS|"));
    EXPECT_EQ(before2024.size(), expected.size() - 1);
}

TEST_F(DirfFileTest, HeaderAndDeclarantFlags)
{
    addEmployee("11144477735", "Alice Andrade", every(RendTributavel, "3500"));
    source.inputs.chkRetificadora = true;
    source.inputs.eNumReciboRetifica = "12.34.56.78.90-12";  // as the receipt prints it
    source.inputs.chkResp_SitEspecial = true;
    source.inputs.eResp_DataSitEspecial = "15/03/2024";
    source.inputs.chkSocioSCP = true;
    source.inputs.chkPagamentoOlimp2016 = true;
    source.inputs.CbxNaturezaDeclarante = naturezaItems().last();
    source.responsible->DDDFone = "";
    const QStringList l = lines();
    EXPECT_EQ(l[0], "Dirf|2024|2023|S|123456789012|B3VH8RQ|");
    EXPECT_EQ(l[1], "RESPO|11144477735|Helena Prado||32145678|||h@x.br|");
    EXPECT_EQ(l[2], "DECPJ|12345678000195|CONFECÇÕES AURORA|8|98765432100|S|N|N|N|N|S|N|S|20240315|");
}

TEST_F(DirfFileTest, HealthPlanBlock)
{
    YearValues a = every(RendTributavel, "3500");
    a[2][PSE_ValorPagoAnoTitular] = reais("617,25");
    a[3][PSE_ValorPagoAnoTitular] = reais("617,25");
    addEmployee("11144477735", "Alice Andrade", a);
    addEmployee("22255588846", "Bruno Barros", every(PSE_ValorPagoAnoTitular, "100"));  // no beneficiary
    addEmployee("33366699957", "Carla Castro", every(RendTributavel, "3000"));          // no plan amount
    source.inputs.chkDeclarantePlanoPrivSaudeAsstSaude = true;
    source.inputs.nCodAMS_PSE = "123456";
    source.parties.operadora = {"16513178000176", "UNIMED BH", "123456"};
    source.somaTotalPSE = reais("2534,50");
    QStringList l = lines();
    ASSERT_GE(l.size(), 4);
    // The operator of the plan, not the employer.
    EXPECT_EQ(l.mid(l.size() - 4),
              (QStringList{"PSE|", "OPSE|16513178000176|UNIMED BH|123456|", "TPSE|11144477735|Alice Andrade|123450|",
                           "FIMDirf|"}));
    EXPECT_FALSE(l.join("\n").contains("BPFDEC|22255588846"));
    EXPECT_EQ(l[2].section('|', 9, 9), "S");  // the plan flag of DECPJ

    // The box on without amounts, or off: no block.
    source.somaTotalPSE = Money();
    EXPECT_FALSE(lines().contains("PSE|"));
    source.somaTotalPSE = reais("2534,50");
    source.inputs.chkDeclarantePlanoPrivSaudeAsstSaude = false;
    EXPECT_FALSE(lines().contains("PSE|"));
}

TEST_F(DirfFileTest, ChecksInOrder)
{
    struct Case {
        const char *name;
        std::function<void(DeclarationInputs &, std::optional<Responsible> &)> change;
        const char *message;
    };
    const Case cases[] = {
        {"Receipt", [&](auto &in, auto &) { in.chkRetificadora = true; },
         "Para declaração retificadora, informe o numero do recibo a retificar..."},
        {"ReceiptEmpty",
         [&](auto &in, auto &) {
             in.chkRetificadora = true;
             in.eNumReciboRetifica = "";
             in.DblResponsavel = "";
         },
         "Para declaração retificadora, informe o numero do recibo a retificar..."},
        {"Responsible", [](auto &in, auto &) { in.DblResponsavel = ""; }, "Selecione o responsavel pela declaração..."},
        {"ResponsibleCpf",
         [](auto &in, auto &r) {
             r->CPF = "1114447773";
             in.eCpfDeclarante = "";
         },
         "Responsavel não possui cpf válido.. ajuste no cadastro da folha..."},
        {"DeclarantCpf", [](auto &in, auto &) { in.eCpfDeclarante = "9876543210"; },
         "Cpf do declarante não foi preenchido..."},
        {"SpecialDate",
         [](auto &in, auto &) {
             in.chkResp_SitEspecial = true;
             in.CbxNaturezaDeclarante = "";
         },
         "Data de situação especial não informados..."},
        {"Nature", [](auto &in, auto &) { in.CbxNaturezaDeclarante = ""; }, "Não selecionou natureza do declarante..."},
    };
    for (const Case &c : cases) {
        DeclarationInputs in = source.inputs;
        std::optional<Responsible> r = source.responsible;
        c.change(in, r);
        EXPECT_EQ(checkInputs(in, r), QString::fromUtf8(c.message)) << c.name;
    }
    EXPECT_EQ(checkInputs(source.inputs, source.responsible), "");
}

// Past the payroll's own checks, the values as the declaration program
// checks them; each refusal names the value.
TEST_F(DirfFileTest, ChecksValuesAsTheDeclarationProgram)
{
    struct Case {
        const char *name;
        std::function<void(DeclarationInputs &, std::optional<Responsible> &)> change;
        const char *message;  // part of it; empty: passes
    };
    const Case cases[] = {
        {"ResponsibleCpfDigits", [](auto &, auto &r) { r->CPF = "11144477736"; },
         "O CPF \"11144477736\" do responsável Helena Prado não é válido"},
        {"DeclarantCpfDigits", [](auto &in, auto &) { in.eCpfDeclarante = "98765432101"; },
         "O CPF do declarante \"98765432101\""},
        {"ReceiptShort",
         [](auto &in, auto &) {
             in.chkRetificadora = true;
             in.eNumReciboRetifica = "1234567890";
         },
         "O recibo a retificar \"1234567890\" deve ter os 12 dígitos"},
        {"ReceiptLetters",
         [](auto &in, auto &) {
             in.chkRetificadora = true;
             in.eNumReciboRetifica = "12345678901A";
         },
         "12 dígitos"},
        {"ReceiptAsPrinted",
         [](auto &in, auto &) {
             in.chkRetificadora = true;
             in.eNumReciboRetifica = "12.34.56.78.90-12";
         },
         ""},
        {"NatureNotACode", [](auto &in, auto &) { in.CbxNaturezaDeclarante = "5 - Outra"; },
         "A natureza do declarante"},
        {"NatureTyped", [](auto &in, auto &) { in.CbxNaturezaDeclarante = "x"; }, "códigos oficiais"},
        {"StructureShort", [](auto &in, auto &) { in.eIdentificadorEstrutura = "B3VH8R"; }, "sete letras"},
        {"StructureLowercase", [](auto &in, auto &) { in.eIdentificadorEstrutura = "b3vh8rq"; }, "sete letras"},
        {"ReferenceYearNotTheNext", [](auto &in, auto &) { in.eAnoReferencia = "2019"; },
         "O ano de referência \"2019\" deve ser o ano seguinte ao ano base 2023"},
        {"SpecialDateBeforeTheBaseYear",
         [](auto &in, auto &) {
             in.chkResp_SitEspecial = true;
             in.eResp_DataSitEspecial = "15/03/2022";
         },
         "deve estar no ano base ou no ano de referência"},
        {"SpecialDateInTheReferenceYear",
         [](auto &in, auto &) {
             in.chkResp_SitEspecial = true;
             in.eResp_DataSitEspecial = "15/03/2024";
         },
         ""},
    };
    for (const Case &c : cases) {
        DeclarationInputs in = source.inputs;
        std::optional<Responsible> r = source.responsible;
        c.change(in, r);
        const QString message = checkInputs(in, r);
        if (*c.message == 0)
            EXPECT_EQ(message, "") << c.name;
        else
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << c.name << ": " << message.toStdString();
    }
    // A special situation in a future year: the base year of a declaration not yet due.
    DeclarationInputs future = source.inputs;
    const int next = QDate::currentDate().year() + 1;
    future.eAnoBase = QString::number(next);
    future.eAnoReferencia = QString::number(next + 1);
    future.chkResp_SitEspecial = true;
    future.eResp_DataSitEspecial = QStringLiteral("01/01/%1").arg(next);
    EXPECT_TRUE(checkInputs(future, source.responsible).contains("não no futuro"));

    EXPECT_EQ(testMonthRefusal(""), "");
    EXPECT_EQ(testMonthRefusal("05"), "");
    EXPECT_EQ(testMonthRefusal("12"), "");
    for (const char *bad : {"13", "00", "x", "5", " 5", "012"})
        EXPECT_TRUE(testMonthRefusal(bad).contains("não é um mês de 01 a 12")) << bad;
    QString error;
    EXPECT_EQ(parseThreshold("-1,00", &error), std::nullopt);
    EXPECT_TRUE(error.contains("O teto mínimo \"-1,00\"")) << error.toStdString();
}

// What the payroll does not hold, and fields that would break the layout:
// refused before anything is written, naming the employee.
TEST_F(DirfFileTest, RefusesWhatTheLayoutCannotTake)
{
    YearValues a = every(RendTributavel, "3500");
    a[5][PensaoAlimenticia] = reais("610");
    addEmployee("11144477735", "Alice Andrade", a);
    const QString target = dir.path() + "/dirf.txt";
    struct Case {
        const char *name;
        std::function<void(DeclarationSource &)> change;
        const char *message;
    };
    const Case cases[] = {
        {"AlimonyWithoutRecipient", [](auto &) {},
         "O funcionário Alice Andrade (CPF 11144477735) tem pensão alimentícia"},
        {"RecipientWithBadCpf",
         [](auto &s) {
             s.parties.setRecipient({"11144477735", "52998224726", "21/12/2010", "Lúcia", "04"});
         },
         "CPF \"52998224726\" inválido"},
        {"PipeInTheRecipientName",
         [](auto &s) {
             s.parties.setRecipient({"11144477735", "52998224725", "21/12/2010", "Lúcia|Andrade", "04"});
         },
         "O campo \"nome do alimentando\" do registro INFPA do alimentando do funcionário Alice Andrade"},
        {"PipeInTheEmployeeName",
         [this](auto &s) {
             s.parties.setRecipient({"11144477735", "52998224725", "21/12/2010", "Lúcia", "04"});
             list->setCurrentRow(0);
             list->setValue("Nome", "Alice | Andrade");
             list->post();
         },
         "O campo \"nome\" do registro BPFDEC do funcionário Alice | Andrade (CPF 11144477735) (\"Alice | Andrade\") "
         "contém \"|\""},
        {"LineBreakInTheEmail",
         [this](auto &s) {
             list->setCurrentRow(0);
             list->setValue("Nome", "Alice Andrade");
             list->post();
             s.parties.setRecipient({"11144477735", "52998224725", "21/12/2010", "Lúcia", "04"});
             s.responsible->E_Mail = "h@x.br\r\nRTIRF|1|";
         },
         "O campo \"e-mail\" do registro RESPO do responsável Helena Prado"},
    };
    for (const Case &c : cases) {
        DeclarationSource s = source;
        c.change(s);
        const FileResult result = generated(s, target);
        EXPECT_EQ(result.status, FileStatus::CheckFailed) << c.name;
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << result.message.toStdString();
        EXPECT_TRUE(result.message.endsWith("Nada foi gravado.")) << c.name;
        EXPECT_FALSE(QFile::exists(target)) << c.name;
    }

    // With the recipient: INFPA right before RTPA and the alimony flag on.
    source.parties.setRecipient({"11144477735", "52998224725", "21/12/2010", "Lúcia Andrade", "04"});
    const FileResult written = generated(source, target);
    ASSERT_EQ(written.status, FileStatus::Written) << written.message.toStdString();
    const QByteArray bytes = readAll(target);
    EXPECT_TRUE(bytes.contains("BPFDEC|11144477735|Alice Andrade||S|N|\r\nRTRT|"));
    EXPECT_TRUE(bytes.contains("\r\nINFPA|52998224725|20101221|L\xFA"
                               "cia Andrade|04|\r\nRTPA||||||61000|"));
}

TEST_F(DirfFileTest, PrivatePensionAndHealthPlanNameWhoReceived)
{
    YearValues a = every(RendTributavel, "3500");
    a[4][PrevPrivadaComFapi] = reais("10");
    a[2][PSE_ValorPagoAnoTitular] = reais("617,25");
    addEmployee("11144477735", "Alice Andrade", a);
    source.inputs.chkDeclarantePlanoPrivSaudeAsstSaude = true;
    source.inputs.nCodAMS_PSE = "343889";
    source.somaTotalPSE = reais("617,25");
    const QString target = dir.path() + "/dirf.txt";

    FileResult result = generated(source, target);
    EXPECT_EQ(result.status, FileStatus::CheckFailed);
    EXPECT_TRUE(result.message.contains("tem previdência privada")) << result.message.toStdString();
    source.parties.previdencia = {"16513178000176", "PREVIDENCIA XYZ"};
    result = generated(source, target);
    EXPECT_EQ(result.status, FileStatus::CheckFailed);
    EXPECT_TRUE(result.message.contains("operadora do plano de saúde")) << result.message.toStdString();
    source.parties.operadora = {"16513178000177", "UNIMED BH", ""};
    result = generated(source, target);
    EXPECT_TRUE(result.message.contains("O CNPJ \"16513178000177\" da operadora")) << result.message.toStdString();
    source.parties.operadora.cnpj = "16513178000176";
    source.inputs.nCodAMS_PSE = "34388";
    result = generated(source, target);
    EXPECT_TRUE(result.message.contains("seis dígitos")) << result.message.toStdString();
    EXPECT_FALSE(QFile::exists(target));

    source.inputs.nCodAMS_PSE = "343889";
    result = generated(source, target);
    ASSERT_EQ(result.status, FileStatus::Written) << result.message.toStdString();
    const QByteArray bytes = readAll(target);
    EXPECT_TRUE(bytes.contains("BPFDEC|11144477735|Alice Andrade||N|S|\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nINFPC|16513178000176|PREVIDENCIA XYZ|\r\nRTPP|||||1000|"));
    EXPECT_TRUE(bytes.contains("\r\nPSE|\r\nOPSE|16513178000176|UNIMED BH|343889|\r\nTPSE|11144477735|"));
}

// The writer reads its own bytes with the layout checker: what it would
// refuse (here a CPF whose check digits are wrong) is not written.
TEST_F(DirfFileTest, TheLayoutCheckerGuardsTheFile)
{
    addEmployee("11144477736", "Alice Andrade", every(RendTributavel, "3500"));
    const QString target = dir.path() + "/dirf.txt";
    const FileResult result = generated(source, target);
    EXPECT_EQ(result.status, FileStatus::Failed);
    EXPECT_TRUE(result.message.contains("Linha 5 (BPFDEC), campo 2: CPF: \"11144477736\" não é um CPF válido"))
        << result.message.toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(DirfFileTest, WritesCp1252WithCrLfIntoNewFolders)
{
    addEmployee("11144477735", "Alice Andrade", every(RendTributavel, "3500"));
    const QString target = dir.path() + "/Dirf2023/12345678000195/2023/saida.txt";
    const FileResult result = generated(source, target);
    ASSERT_EQ(result.status, FileStatus::Written) << result.message.toStdString();
    EXPECT_EQ(result.message, "Arquivo gerado com sucesso! Confira na pasta :\n\n" + target);
    const QByteArray bytes = readAll(target);
    EXPECT_TRUE(bytes.startsWith("Dirf|2024|2023|N||B3VH8RQ|\r\n"));
    EXPECT_TRUE(bytes.contains("|CONFEC\xC7\xD5"
                               "ES AURORA|"));
    EXPECT_TRUE(bytes.endsWith("\r\nFIMDirf|\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
}

TEST_F(DirfFileTest, ReplacesOnlyWhenComplete)
{
    addEmployee("11144477735", "Alice Andrade", every(RendTributavel, "3500"));
    const QString target = dir.path() + "/dirf.txt";
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("arquivo anterior\r\n");
    }
    // Refused before writing: the earlier file stays, nothing beside it.
    source.responsible->DDDFone = "0X1";
    FileResult result = generated(source, target);
    EXPECT_EQ(result.status, FileStatus::Failed);
    EXPECT_TRUE(result.message.contains("O DDD \"0X1\"")) << result.message.toStdString();
    source.responsible->DDDFone = "051";
    source.inputs.eTetoMinimo = "22.487,25";
    result = generated(source, target);
    EXPECT_EQ(result.status, FileStatus::Failed);
    EXPECT_TRUE(result.message.contains("22.487,25")) << result.message.toStdString();
    source.inputs.eTetoMinimo = "";
    source.responsible->Nome = "Helena \u0141oś";  // not in Windows-1252
    result = generated(source, target);
    EXPECT_EQ(result.status, FileStatus::CheckFailed);
    EXPECT_TRUE(result.message.contains("O campo \"nome\" do registro RESPO do responsável"))
        << result.message.toStdString();
    EXPECT_EQ(readAll(target), "arquivo anterior\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"dirf.txt"});

    // A check that fails, or nobody qualifying, writes nothing either.
    source.responsible->Nome = "Helena Prado";
    source.inputs.DblResponsavel = "";
    EXPECT_EQ(generated(source, target).status, FileStatus::CheckFailed);
    source.inputs.DblResponsavel = "Helena Prado";
    source.inputs.eTetoMinimo = "99999999";
    result = generated(source, target);
    EXPECT_EQ(result.status, FileStatus::NoBeneficiary);
    EXPECT_EQ(result.message, noBeneficiaryMessage());
    EXPECT_EQ(readAll(target), "arquivo anterior\r\n");

    // A folder at the target is refused.
    source.inputs.eTetoMinimo = "";
    EXPECT_EQ(generated(source, dir.path()).status, FileStatus::Failed);

    // Complete: the earlier file is replaced without a question.
    result = generated(source, target);
    ASSERT_EQ(result.status, FileStatus::Written) << result.message.toStdString();
    EXPECT_TRUE(readAll(target).startsWith("Dirf|"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"dirf.txt"});
}

TEST(DirfPaths, DefaultNamesAndStructureIdentifiers)
{
    EXPECT_EQ(openingFileName("12345678000195", 2023),
              "C:\\Lumera\\Dirf2024\\12345678000195\\2023\\12345678000195-DIRF-2024-2023-ORIGI-NORMAL.TXT");
    EXPECT_EQ(changedFileName("12345678000195", 2022),
              "C:\\Lumera\\Dirf2022\\12345678000195\\2022\\12345678000195-DIRF-2023-2022-ORIGI-NORMAL.TXT");
    EXPECT_EQ(structureIdentifierFor(2023), "ARNZRXP");
    EXPECT_EQ(structureIdentifierFor(2024), "B3VH8RQ");
    EXPECT_EQ(structureIdentifierFor(2025), "R6GP3ZA");
    EXPECT_EQ(structureIdentifierFor(2019), "");
    EXPECT_EQ(parseYear("2023"), 2023);
    EXPECT_EQ(parseYear(" 2023 "), 2023);
    for (const char *bad : {"", "20a3", "2023,5", "-2023", "12345", "0"})
        EXPECT_EQ(parseYear(bad), std::nullopt) << bad;
    EXPECT_EQ(PreencheZerosEsquerda("1234567890", 11), "01234567890");
    EXPECT_EQ(PreencheZerosEsquerda("123456789012", 11), "123456789012");
}

}  // namespace
