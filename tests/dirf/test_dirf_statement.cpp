// The employees' income statements: amounts from the DIRF collection on the
// small base (both bases, a merged person, nobody without values), the
// pages (captions, values, nothing outside the margins) and the PDF; the
// demo base's year against its collection.
#include "DirfFixture.h"

#include "dirf/Collection.h"
#include "dirf/DirfBase.h"
#include "dirf/EmployeeSelection.h"
#include "dirf/IncomeStatement.h"
#include "dirf/StatementFiles.h"
#include "dirf/StatementReport.h"
#include "dirf/ValuesTable.h"

#include "payroll/Dataset.h"
#include "report/TextLayout.h"
#include "shell/BaseSelection.h"
#include "shell/EmployeeList.h"
#include "support/CliRunner.h"
#include "support/PdfText.h"
#include "support/QStringPrinter.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace {

using dirf::IncomeStatement;
using dirf::StatementAmounts;
using dirf::StatementBasis;

// The eleven printed amounts: box 3 lines 01-05, box 4 line 07, box 5 lines
// 01-03, box 7's health plan and the alimony on the 13th salary.
QStringList printed(const StatementAmounts &a)
{
    QStringList texts;
    for (const core::Money &m : {a.rendimentos, a.previdenciaOficial, a.previdenciaComplementar, a.pensaoAlimenticia,
                                 a.impostoRetido, a.indenizacoesRescisao, a.decimoTerceiro, a.impostoDecimoTerceiro,
                                 a.outrosExclusivos, a.planoSaude, a.pensaoDecimoTerceiro})
        texts << m.formatGrouped2();
    return texts;
}

class Statements : public dirffixture::BaseTest {
protected:
    core::Outcome<dirf::StatementRun> run(StatementBasis basis, const QString &only = {},
                                          const dirf::ThirdParties &parties = {})
    {
        payroll::Query QFunc, QFilial;
        EXPECT_TRUE(shell::pointAtBase(QFunc, QFilial, folder, QString::fromUtf8("CONFECÇÕES AURORA")));
        dirf::StatementInputs in;
        in.anoBase = 2023;
        in.basis = basis;
        in.payer = dirf::branchOf(QFilial);
        in.parties = parties;
        in.responsavel = QStringLiteral("Helena Prado");
        in.data = QDate(2024, 2, 20);
        return dirf::statementsOfBase(QFunc, folder, in, only);
    }
};

TEST_F(Statements, AmountsAreTheCollectionsSumsOnEitherBasis)
{
    struct Case {
        const char *name;
        StatementBasis basis;
        const char *cpf;
        QStringList amounts;
    };
    // Alice: on the cash basis no taxable income of kinds A/I, the official
    // contribution of each month from the payroll before (December 2022 in
    // January), the 13th salary from group 019 of kind D. Bruno: two
    // registrations, the first dismissed (exempt indemnity of group 009, the
    // 13th's contribution of kind F), alimony and a health plan.
    const Case cases[] = {
        {"AliceCash",
         StatementBasis::Cash,
         "11144477735",
         {"0,00", "1.145,50", "0,00", "0,00", "120,25", "0,00", "3.220,00", "0,00", "0,00", "0,00", "0,00"}},
        {"BrunoCash",
         StatementBasis::Cash,
         "22255588846",
         {"0,00", "750,00", "0,00", "610,00", "0,00", "1.800,00", "-75,00", "0,00", "0,00", "185,40", "0,00"}},
        {"AliceCompetence",
         StatementBasis::Competence,
         "11144477735",
         {"5.824,50", "1.175,50", "0,00", "0,00", "120,25", "0,00", "2.940,00", "0,00", "0,00", "0,00", "0,00"}},
        {"BrunoCompetence",
         StatementBasis::Competence,
         "22255588846",
         {"-1.360,00", "750,00", "0,00", "610,00", "0,00", "1.800,00", "-150,00", "0,00", "0,00", "185,40", "0,00"}},
    };
    for (const Case &c : cases) {
        const core::Outcome<dirf::StatementRun> r = run(c.basis);
        ASSERT_TRUE(r.refusal().isEmpty()) << c.name;
        const IncomeStatement *found = nullptr;
        for (const IncomeStatement &s : r->set.statements)
            if (s.cpf == QLatin1String(c.cpf))
                found = &s;
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(printed(found->amounts), c.amounts) << c.name;
        EXPECT_EQ(found->basis, c.basis) << c.name;
    }
}

TEST_F(Statements, OnePerPersonWithValues)
{
    const core::Outcome<dirf::StatementRun> r = run(StatementBasis::Cash);
    // Fábio was paid nothing in the year: no statement, and said.
    ASSERT_EQ(r->set.statements.size(), 2);
    EXPECT_EQ(r->set.statements[0].cpf, "11144477735");
    EXPECT_EQ(r->set.statements[1].cpf, "22255588846");
    EXPECT_EQ(r->set.withoutValues, QStringList{QString::fromUtf8("01234567890 Fábio Farias")});
    // Both of Bruno's registrations in one statement, under the first name:
    // 200,00 of the first and 250,00 + 300,00 of the second.
    EXPECT_EQ(r->set.statements[1].nome, "Bruno Barros");
    EXPECT_EQ(r->set.statements[1].amounts.previdenciaOficial.formatGrouped2(), "750,00");

    const core::Outcome<dirf::StatementRun> only = run(StatementBasis::Cash, "1234567890");
    EXPECT_TRUE(only->set.statements.isEmpty());
    EXPECT_TRUE(run(StatementBasis::Cash, "99999999999").refusal().contains("99999999999"));
}

// Who left before the year but was paid in it (a termination settled in
// January) gets a statement too, though the declaration's list leaves them out.
TEST_F(Statements, AnEarlierLeaverPaidInTheYearGetsOne)
{
    dirffixture::writeEntries(folder,
                              {{{"OCORRANO", "2023"},
                                {"OCORRMES", "01"},
                                {"TIPOFOLHA", "F"},
                                {"HCODIGO", "042"},
                                {"CODFUN", "000030"},
                                {"VALOR", 50.0}}});
    const core::Outcome<dirf::StatementRun> r = run(StatementBasis::Cash, "33366699957");
    ASSERT_TRUE(r.refusal().isEmpty()) << r.refusal().toStdString();
    ASSERT_EQ(r->set.statements.size(), 1);
    EXPECT_EQ(r->set.statements[0].nome, "Carla Castro");
    EXPECT_EQ(r->set.statements[0].amounts.impostoRetido.formatGrouped2(), "50,00");
}

// Four-decimal amounts are summed exactly and rounded once: two withholdings
// of 0,005 make 0,01, not 0,02.
TEST_F(Statements, RoundedOnceToCents)
{
    dirffixture::writeEntries(folder,
                              {
                                  {{"OCORRANO", "2023"},
                                   {"OCORRMES", "02"},
                                   {"TIPOFOLHA", "F"},
                                   {"HCODIGO", "042"},
                                   {"CODFUN", "000010"},
                                   {"VALOR", 0.005}},
                                  {{"OCORRANO", "2023"},
                                   {"OCORRMES", "03"},
                                   {"TIPOFOLHA", "F"},
                                   {"HCODIGO", "042"},
                                   {"CODFUN", "000010"},
                                   {"VALOR", 0.005}},
                              });
    const core::Outcome<dirf::StatementRun> r = run(StatementBasis::Cash, "11144477735");
    ASSERT_EQ(r->set.statements.size(), 1);
    EXPECT_EQ(r->set.statements[0].amounts.impostoRetido.formatGrouped2(), "120,26");
}

TEST_F(Statements, ComplementaryInformation)
{
    dirf::ThirdParties parties;
    parties.setRecipient({"22255588846", "52998224725", "21/12/2010", QString::fromUtf8("Lúcia Barros"), "04"});
    parties.operadora = {"16513178000176", "UNIMED TESTE", "123456"};
    const core::Outcome<dirf::StatementRun> r = run(StatementBasis::Competence, {}, parties);
    // Alice, Bruno and Carla (who left in 2022 and has an entry of 2023).
    ASSERT_EQ(r->set.statements.size(), 3);
    IncomeStatement bruno = r->set.statements[1];
    bruno.informacoes = QStringLiteral("Texto do escritório.");
    const QStringList lines = dirf::complementaryLines(bruno);
    ASSERT_EQ(lines.size(), 4) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8("regime de competência")));
    EXPECT_TRUE(lines[1].contains("operadora CNPJ 16.513.178/0001-76 - UNIMED TESTE")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains("185,40"));
    EXPECT_TRUE(lines[2].contains(QString::fromUtf8("a Lúcia Barros, CPF 529.982.247-25: 610,00")))
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Texto do escritório.");
    // Alice pays no alimony and has no health plan: only the basis.
    EXPECT_EQ(dirf::complementaryLines(r->set.statements[0]).size(), 1);
    EXPECT_TRUE(dirf::complementaryLines(run(StatementBasis::Cash)->set.statements[0])[0].contains("regime de caixa"));
}

// Every item inside the 10 mm margins, every text inside its box.
void expectInsideMargins(const report::Page &page, int number)
{
    const QRectF body = QRectF(10, 10, 190, 277).adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const report::Item &item : page.items) {
        const QRectF r = item.kind == report::Item::Kind::Line ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                                               : item.rect;
        EXPECT_TRUE(body.contains(r.topLeft()) && body.contains(r.bottomRight()))
            << "page " << number << ": " << item.text().toStdString();
        if (item.kind != report::Item::Kind::Text)
            continue;
        const QRectF ink = report::inkRect(item);
        EXPECT_TRUE(ink.isNull() || item.rect.adjusted(-0.3, -0.3, 0.3, 0.3).contains(ink))
            << "page " << number << ": \"" << item.text().toStdString() << "\" runs out of its box";
    }
}

TEST_F(Statements, OnePageEachInsideTheMargins)
{
    core::Outcome<dirf::StatementRun> r = run(StatementBasis::Cash);
    ASSERT_EQ(r->set.statements.size(), 2);
    // The longest free text the operator may give still fits box 7.
    r->set.statements[1].informacoes
        = QString(QStringLiteral("Observação longa do escritório. ")).repeated(18).left(dirf::kFreeTextLimit);
    const report::Document doc = dirf::statementDocument(r->set.statements);
    ASSERT_EQ(doc.pages.size(), 2);
    for (int p = 0; p < doc.pages.size(); ++p) {
        EXPECT_EQ(doc.pages[p].size, QSizeF(210, 297));
        expectInsideMargins(doc.pages[p], p + 1);
    }
    // Lines broken in a box read whole.
    const QString first = doc.texts(0).join('\n').replace('\n', ' ');
    for (const char *needle :
         {"Ministério da Fazenda",
          "Exercício de 2024",
          "COMPROVANTE DE RENDIMENTOS PAGOS E DE IMPOSTO SOBRE A RENDA RETIDO NA FONTE",
          "Ano-calendário de 2023",
          "www.gov.br/receitafederal",
          "1. Fonte Pagadora Pessoa Jurídica",
          "12.345.678/0001-95",
          "CONFECÇÕES AURORA",
          "111.444.777-35",
          "Alice Andrade",
          "Rendimentos do trabalho assalariado",
          "01. Total dos rendimentos (inclusive férias)",
          "1.145,50",
          "120,25",
          "3.220,00",
          "07. Indenizações por rescisão de contrato de trabalho, inclusive a título de PDV, e por acidente de "
          "trabalho",
          "01. Décimo terceiro salário",
          "6. Rendimentos Recebidos Acumuladamente",
          "7. Informações Complementares",
          "8. Responsável pelas Informações",
          "Helena Prado",
          "20/02/2024",
          "Aprovado pela IN RFB nº 2.060, de 13 de dezembro de 2021."})
        EXPECT_TRUE(first.contains(QString::fromUtf8(needle))) << needle;
    EXPECT_FALSE(first.contains("Bruno"));
    EXPECT_TRUE(doc.texts(1).join('\n').contains("1.800,00"));
    EXPECT_TRUE(doc.texts(1).join('\n').contains("Observação longa"));

    // Amounts right-aligned in their column, at the body's right edge.
    const report::Item *amount = doc.findText(0, QStringLiteral("1.145,50"));
    ASSERT_NE(amount, nullptr);
    EXPECT_NEAR(report::inkRect(*amount).right(), 199.0, 0.3);
    const report::Item *tax = doc.findText(0, QStringLiteral("120,25"));
    ASSERT_NE(tax, nullptr);
    EXPECT_NEAR(report::inkRect(*tax).right(), report::inkRect(*amount).right(), 0.01);
}

TEST_F(Statements, PdfTextPerPage)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext ausente";
    const core::Outcome<dirf::StatementRun> r = run(StatementBasis::Cash);
    const QVector<dirf::StatementFile> files = dirf::planStatementFiles(r->set.statements, dir.path(), true);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].path, dir.path() + "/12345678000195-INFORMES-2023.pdf");
    ASSERT_EQ(dirf::writeStatementFile(files[0], r->set.statements), "");
    const QStringList pages = pdfPageTexts(files[0].path);
    ASSERT_EQ(pages.size(), 2);
    const QStringList first = {"111.444.777-35",
                               "Alice Andrade",
                               "1.145,50",
                               "3.220,00",
                               "Ano-calendário de 2023",
                               "Total dos rendimentos (inclusive férias)",
                               "Aprovado pela IN RFB"};
    for (const QString &needle : first)
        EXPECT_TRUE(pages[0].contains(needle)) << needle.toStdString();
    for (const char *needle : {"222.555.888-46", "Bruno Barros", "1.800,00", "185,40", "610,00"})
        EXPECT_TRUE(pages[1].contains(QString::fromUtf8(needle))) << needle;
    EXPECT_FALSE(pages[1].contains("Alice"));
}

// The demo base's 2023 employees on the cash basis: each person's eleven
// amounts as the collection's thirteen rows sum them (worked out from the
// rows `quiravo-cli dirf --dump --caixa` shows), and, over everybody, the
// statements' totals equal to the rows' own.
TEST(DemoStatements, TheYearsAmountsAreTheCollectionsRows)
{
    const QString folder = QFileInfo(quiravoCliPath()).absolutePath() + "/demo/C/LUMERA/EMP01";
    struct Row {
        const char *cpf;
        QStringList amounts;
    };
    const Row expected[] = {
        {"01234567890",
         {"4.800,00", "3.888,00", "0,00", "720,00", "1.077,60", "7.980,00", "2.623,82", "66,00", "0,00", "0,00",
          "0,00"}},
        {"12345678909",
         {"17.480,00", "3.078,00", "0,00", "0,00", "0,00", "0,00", "2.214,32", "0,00", "0,00", "0,00", "0,00"}},
        {"14725836982",
         {"0,00", "1.237,50", "0,00", "0,00", "300,18", "1.375,00", "621,82", "22,00", "0,00", "0,00", "0,00"}},
        // Left on 15/12/2022; her December contribution was paid in 2023.
        {"15935745682", {"0,00", "123,75", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"}},
        {"23456789173",
         {"4.666,67", "2.940,00", "0,00", "0,00", "814,48", "9.508,33", "2.199,16", "52,50", "0,00", "1.668,60",
          "0,00"}},
        {"25836914737",
         {"0,00", "3.304,80", "0,00", "0,00", "1.498,24", "2.833,33", "2.578,33", "56,67", "0,00", "741,60", "0,00"}},
        {"34567891228",
         {"5.600,00", "3.654,00", "0,00", "0,00", "1.248,48", "7.210,00", "2.866,50", "63,00", "0,00", "0,00", "0,00"}},
        {"35715975328",
         {"0,00", "585,00", "0,00", "0,00", "78,00", "1.625,00", "-83,43", "6,50", "0,00", "0,00", "0,00"}},
        {"36914725837", {"0,00", "693,00", "0,00", "0,00", "0,00", "916,67", "500,50", "0,00", "0,00", "0,00", "0,00"}},
        {"45678912364",
         {"2.640,00", "1.330,56", "0,00", "0,00", "0,00", "825,00", "1.051,05", "0,00", "0,00", "0,00", "0,00"}},
        {"56789123482",
         {"0,00", "3.442,50", "0,00", "0,00", "1.380,36", "2.125,00", "2.517,66", "59,50", "0,00", "1.112,40", "0,00"}},
        {"65485215955",
         {"0,00", "1.102,50", "0,00", "0,00", "0,00", "4.205,83", "743,17", "0,00", "0,00", "0,00", "0,00"}},
        {"67891234582",
         {"0,00", "1.656,15", "0,00", "2.440,00", "298,24", "1.270,83", "587,69", "25,42", "0,00", "0,00", "0,00"}},
        {"75395145664",
         {"0,00", "2.168,70", "0,00", "0,00", "315,30", "1.208,33", "3.101,57", "93,00", "0,00", "0,00", "0,00"}},
        {"78912345664",
         {"0,00", "633,60", "0,00", "0,00", "0,00", "1.000,00", "364,00", "0,00", "0,00", "0,00", "0,00"}},
        {"85245695146",
         {"5.466,67", "4.428,00", "0,00", "0,00", "1.656,72", "0,00", "3.731,00", "123,00", "0,00", "0,00", "0,00"}},
        {"89123456728", {"0,00", "630,00", "0,00", "0,00", "0,00", "729,17", "796,25", "0,00", "0,00", "0,00", "0,00"}},
        {"91234567873",
         {"3.466,67", "2.496,00", "0,00", "0,00", "0,00", "4.463,33", "1.782,08", "0,00", "0,00", "0,00", "0,00"}},
        {"95175385291",
         {"3.066,67", "1.869,90", "0,00", "0,00", "0,00", "3.948,33", "1.395,33", "0,00", "0,00", "0,00", "0,00"}},
        {"98732165455",
         {"3.600,00", "2.025,00", "0,00", "0,00", "0,00", "4.635,00", "1.638,00", "0,00", "0,00", "0,00", "0,00"}},
    };
    payroll::Query QFunc, QFilial;
    shell::pointAtBase(QFunc, QFilial, folder, QString());
    dirf::StatementInputs in;
    in.anoBase = 2023;
    in.payer = dirf::branchOf(QFilial);
    const core::Outcome<dirf::StatementRun> r = dirf::statementsOfBase(QFunc, folder, in, QString());
    ASSERT_EQ(r->set.statements.size(), std::size(expected));
    EXPECT_TRUE(r->set.withoutValues.isEmpty());
    for (int i = 0; i < r->set.statements.size(); ++i) {
        EXPECT_EQ(r->set.statements[i].cpf, expected[i].cpf);
        EXPECT_EQ(printed(r->set.statements[i].amounts), expected[i].amounts) << expected[i].cpf;
    }

    // The rows themselves, collected again and summed here.
    shell::AbrirQueryFuncionario(QFunc, QString(), QString(), QStringLiteral("NR_CPF"));
    const auto list = dirf::newEmployeeList();
    dirf::fillEmployeeList(QFunc, 2023, *list);
    const auto table = dirf::newValuesTable();
    dirf::CollectionProgress quiet;
    ASSERT_FALSE(dirf::collect({folder, 1, 2023, QString(), {true, true}}, *list, *table, quiet).refused());
    core::Money income, tax, thirteenth, exempt;
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto value = [&](const char *field) { return table->valueAt(row, field).value<core::Money>(); };
        if (table->valueAt(row, "Mes") == "13") {
            thirteenth += value("RendTributavel") - value("PrevOficial") - value("Dependentes")
                - value("PensaoAlimenticia");
        } else {
            income += value("RendTributavel");
            tax += value("ImpostoRetido");
        }
        exempt += value("Isentos_IndenizaOuRescisa");
    }
    core::Money printedIncome, printedTax, printedThirteenth, printedExempt;
    for (const IncomeStatement &s : r->set.statements) {
        printedIncome += s.amounts.rendimentos;
        printedTax += s.amounts.impostoRetido;
        printedThirteenth += s.amounts.decimoTerceiro;
        printedExempt += s.amounts.indenizacoesRescisao;
    }
    EXPECT_EQ(printedIncome, income);
    EXPECT_EQ(printedTax, tax);
    EXPECT_EQ(printedThirteenth, thirteenth);
    EXPECT_EQ(printedExempt, exempt);
}

TEST(StatementFiles, SafeNames)
{
    struct Case {
        const char *cpf;
        const char *nome;
        const char *file;
    };
    const Case cases[] = {
        {"11144477735", "Alice Andrade", "11144477735-Alice_Andrade.pdf"},
        {"22255588846", "JOÃO  D'ÁVILA / FILHO", "22255588846-JOAO_D_AVILA_FILHO.pdf"},
        {"01234567890", "../../etc/passwd", "01234567890-etc_passwd.pdf"},
        {"01234567890", "   ", "01234567890.pdf"},
        {"0123/4567890", "Ana", "01234567890-Ana.pdf"},
        {"11144477735", "Nome Muito Comprido Que Passa Dos Sessenta Caracteres Permitidos No Arquivo",
         "11144477735-Nome_Muito_Comprido_Que_Passa_Dos_Sessenta_Caracteres_Permit.pdf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dirf::statementFileName(QString::fromUtf8(c.cpf), QString::fromUtf8(c.nome)), c.file) << c.nome;
    EXPECT_EQ(dirf::allStatementsFileName("12.345.678/0001-95", 2025), "12345678000195-INFORMES-2025.pdf");
    EXPECT_EQ(dirf::statementYearRefusal(2026, QDate(2026, 1, 5)), "");
    EXPECT_NE(dirf::statementYearRefusal(2027, QDate(2026, 12, 31)), "");
    EXPECT_EQ(dirf::freeTextRefusal(QString(dirf::kFreeTextLimit, 'x')), "");
    EXPECT_NE(dirf::freeTextRefusal(QString(dirf::kFreeTextLimit + 1, 'x')), "");
}

}  // namespace
