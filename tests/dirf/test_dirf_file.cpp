// The DIRF file: export texts, beneficiaries, checks, records and the
// writing of the file.
#include "dirf/DirfFile.h"
#include "dirf/EmployeeSelection.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using core::Money;
using namespace dirf;

Money reais(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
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
    const QStringList expected = {
        "DIRF|2024|2023|N||B3VH8RQ|",
        "RESPO|11144477735|Helena Prado|51|32145678|||h@x.br|",
        "DECPJ|12345678000195|CONFECÇÕES AURORA|0|98765432100|N|N|N|N|N|N|N|N||",
        "IDREC|0561|",
        "BPFDEC|11144477735|Alice Andrade||N|N|",
        "RTRT|" + rtrt.join("|") + "|",
        rec("RTPO", {{1, "38500"}}),
        rec("RTDP", {{2, "18959"}}),
        rec("RTDS", {{3, "52800"}}),
        rec("RTIRF", {{4, "9306"}}),
        rec("RTPP", {{5, "1000"}}),
        rec("RTPA", {{6, "007"}}),
        rec("RIIRP", {{7, "180000"}}),
        "FIMDirf|",
    };
    EXPECT_EQ(rec("RTPO", {{1, "38500"}}).count('|'), 14);
    EXPECT_EQ(lines(), expected);
}

TEST_F(DirfFileTest, HeaderAndDeclarantFlags)
{
    addEmployee("11144477735", "Alice Andrade", every(RendTributavel, "3500"));
    source.inputs.chkRetificadora = true;
    source.inputs.eNumReciboRetifica = "1234567890";
    source.inputs.chkResp_SitEspecial = true;
    source.inputs.eResp_DataSitEspecial = "15/03/2024";
    source.inputs.chkSocioSCP = true;
    source.inputs.chkPagamentoOlimp2016 = true;
    source.inputs.CbxNaturezaDeclarante = naturezaItems().last();
    source.responsible->DDDFone = "";
    const QStringList l = lines();
    EXPECT_EQ(l[0], "DIRF|2024|2023|S|1234567890|B3VH8RQ|");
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
    source.somaTotalPSE = reais("2534,50");
    QStringList l = lines();
    ASSERT_GE(l.size(), 4);
    EXPECT_EQ(l.mid(l.size() - 4),
              (QStringList{"PSE|", "OPSE|12345678000195|CONFECÇÕES AURORA|123456|",
                           "TPSE|11144477735|Alice Andrade|123450|", "FIMDirf|"}));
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

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

TEST_F(DirfFileTest, WritesCp1252WithCrLfIntoNewFolders)
{
    addEmployee("11144477735", "Alice Andrade", every(RendTributavel, "3500"));
    const QString target = dir.path() + "/Dirf2023/12345678000195/2023/saida.txt";
    const FileResult result = generateDirf(source, target);
    ASSERT_EQ(result.status, FileStatus::Written) << result.message.toStdString();
    EXPECT_EQ(result.message, "Arquivo gerado com sucesso! Confira na pasta :\n\n" + target);
    const QByteArray bytes = readAll(target);
    EXPECT_TRUE(bytes.startsWith("DIRF|2024|2023|N||B3VH8RQ|\r\n"));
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
    FileResult result = generateDirf(source, target);
    EXPECT_EQ(result.status, FileStatus::Failed);
    EXPECT_TRUE(result.message.contains("O DDD \"0X1\"")) << result.message.toStdString();
    source.responsible->DDDFone = "051";
    source.inputs.eTetoMinimo = "22.487,25";
    result = generateDirf(source, target);
    EXPECT_EQ(result.status, FileStatus::Failed);
    EXPECT_TRUE(result.message.contains("22.487,25")) << result.message.toStdString();
    source.inputs.eTetoMinimo = "";
    source.responsible->Nome = "Helena \u0141oś";  // not in Windows-1252
    result = generateDirf(source, target);
    EXPECT_EQ(result.status, FileStatus::Failed);
    EXPECT_EQ(readAll(target), "arquivo anterior\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"dirf.txt"});

    // A check that fails, or nobody qualifying, writes nothing either.
    source.responsible->Nome = "Helena Prado";
    source.inputs.DblResponsavel = "";
    EXPECT_EQ(generateDirf(source, target).status, FileStatus::CheckFailed);
    source.inputs.DblResponsavel = "Helena Prado";
    source.inputs.eTetoMinimo = "99999999";
    result = generateDirf(source, target);
    EXPECT_EQ(result.status, FileStatus::NoBeneficiary);
    EXPECT_EQ(result.message, noBeneficiaryMessage());
    EXPECT_EQ(readAll(target), "arquivo anterior\r\n");

    // A folder at the target is refused.
    source.inputs.eTetoMinimo = "";
    EXPECT_EQ(generateDirf(source, dir.path()).status, FileStatus::Failed);

    // Complete: the earlier file is replaced without a question.
    result = generateDirf(source, target);
    ASSERT_EQ(result.status, FileStatus::Written) << result.message.toStdString();
    EXPECT_TRUE(readAll(target).startsWith("DIRF|"));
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
