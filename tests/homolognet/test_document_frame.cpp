// The document's frame, employer, employee and contract lines, case by case.
#include "DocumentCheck.h"
#include "HomologFixture.h"
#include "LineCases.h"

#include "homolognet/DocumentWriter.h"
#include "homolognet/Progress.h"

#include "core/DateText.h"
#include "support/QStringPrinter.h"
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString at(int blanks, const QString &text)
{
    return QString(blanks, QLatin1Char(' ')) + text;
}
QString el(int blanks, const QString &tag, const QString &value)
{
    return at(blanks, QStringLiteral("<%1>%2</%1>").arg(tag, value));
}

using FrameCase = check::LineCase;

class DocumentFrame : public check::LineCaseTest { };

TEST_P(DocumentFrame, Lines)
{
    check::expectLines(GetParam());
}

void none(fixture::Case &) { }

const FrameCase frameCases[] = {
    {"FirstItemsNothingChecked",
     none,
     {{at(4, "<DadosIniciais>"), el(8, "TPJornadaCumpridaIntegralmente", "2"), at(8, "<FormaCalculo>"),
       at(8, "<TPCalculoMediasVariaveisDecimoTerceiro>1</TPCalculoMediasVariaveisDecimoTerceiro> "),
       at(8, "<TPCalculoMediasVariaveisFerias>1</TPCalculoMediasVariaveisFerias> "),
       at(8, "<TPCalculoMediasVariaveisAvisoPrevio>1</TPCalculoMediasVariaveisAvisoPrevio> "), at(8, "</FormaCalculo>"),
       at(5, "</DadosIniciais>")}},
     {"TPJornadaSemana"}},
    {"WeekWorkedAndSaturdayCompensated",
     [](fixture::Case &c) {
         c.inputs.setChecked("i_TPJornadaCumpridaIntegralmente", true);
         c.inputs.setChecked("i_TPJornadaSemana", true);
     },
     {{el(8, "TPJornadaCumpridaIntegralmente", "1"), el(8, "TPJornadaSemana", "1"), at(8, "<FormaCalculo>")}}},
    {"WeekWorkedSaturdayNotCompensated",
     [](fixture::Case &c) { c.inputs.setChecked("i_TPJornadaCumpridaIntegralmente", true); },
     {{el(8, "TPJornadaCumpridaIntegralmente", "1"), el(8, "TPJornadaSemana", "2")}}},
    {"SaturdayAloneWritesNothing",
     [](fixture::Case &c) { c.inputs.setChecked("i_TPJornadaSemana", true); },
     {{el(8, "TPJornadaCumpridaIntegralmente", "2"), at(8, "<FormaCalculo>")}},
     {"TPJornadaSemana"}},
    {"ThirteenthConvencionadoCurrentYear",
     [](fixture::Case &c) {
         c.inputs.setItemIndex("i_TPCalculoMediasVariaveisDecimoTerceiro", 1);
         c.inputs.setItemIndex("i_TPDecimoTerceiro", 1);
         c.inputs.setText("i_NRDecimoTerceiroUltimosMesesQuantidade", "12");
     },
     {{at(8, "<TPCalculoMediasVariaveisDecimoTerceiro>2</TPCalculoMediasVariaveisDecimoTerceiro> "),
       el(8, "TPDecimoTerceiro", "2"), at(8, "<TPCalculoMediasVariaveisFerias>1</TPCalculoMediasVariaveisFerias> ")}},
     {"NRDecimoTerceiro"}},
    {"ThirteenthConvencionadoLastMonths",
     [](fixture::Case &c) {
         c.inputs.setItemIndex("i_TPCalculoMediasVariaveisDecimoTerceiro", 1);
         c.inputs.setText("i_NRDecimoTerceiroUltimosMesesQuantidade", "12");
         c.inputs.setText("i_NRDecimoTerceiroUltimosMesesMaiores", "3");
     },
     {{at(8, "<TPCalculoMediasVariaveisDecimoTerceiro>2</TPCalculoMediasVariaveisDecimoTerceiro> "),
       el(8, "TPDecimoTerceiro", "1"), el(8, "NRDecimoTerceiroUltimosMesesQuantidade", "12"),
       el(8, "NRDecimoTerceiroUltimosMesesMaiores", "3"),
       at(8, "<TPCalculoMediasVariaveisFerias>1</TPCalculoMediasVariaveisFerias> ")}}},
    {"CltKeepsCoveredValuesOut",
     [](fixture::Case &c) {
         c.inputs.setText("i_NRFeriasUltimosMesesQuantidade", "12");
         c.inputs.setItemIndex("i_TPFerias", 1);
     },
     {},
     {"NRFerias", "TPFerias>"}},
    {"HolidaysConvencionadoLastMonths",
     [](fixture::Case &c) {
         c.inputs.setItemIndex("i_TPCalculoMediasVariaveisFerias", 1);
         c.inputs.setText("i_NRFeriasUltimosMesesQuantidade", "12");
         c.inputs.setText("i_NRFeriasUltimosMesesMaiores", "");
     },
     {{at(8, "<TPCalculoMediasVariaveisFerias>2</TPCalculoMediasVariaveisFerias> "), el(8, "TPFerias", "1"),
       el(8, "NRFeriasUltimosMesesQuantidade", "12"), el(8, "NRFeriasUltimosMesesMaiores", "")}}},
    {"NoticeConvencionado",
     [](fixture::Case &c) {
         c.inputs.setItemIndex("i_TPCalculoMediasVariaveisAvisoPrevio", 1);
         c.inputs.setText("i_NRAvisoPrevioUltimosMesesQuantidade", "6");
         c.inputs.setText("i_NRAvisoPrevioUltimosMesesMaiores", "2");
         c.inputs.setText("i_NRDuracaoAvisoPrevio", "33");
     },
     {{at(8, "<TPCalculoMediasVariaveisAvisoPrevio>2</TPCalculoMediasVariaveisAvisoPrevio> "),
       el(8, "NRAvisoPrevioUltimosMesesQuantidade", "6"), el(8, "NRAvisoPrevioUltimosMesesMaiores", "2"),
       at(8, "</FormaCalculo>")}},
     {"33"}},
    {"Cnpj",
     none,
     {{el(4, "TPInscricao", "1"), el(4, "NRCnpjCei", "12345678000195"), el(4, "NORazaoSocial", "LUMERA COMERCIO LTDA"),
       el(4, "NRCnpjEspCees", "12345678000195"), el(4, "NRCodigoSindicalEspCees", "00123456789012"),
       el(4, "Cnae", "4711302"), at(4, "<Endereco>"), el(8, "NRCep", "01310100"),
       el(8, "EDLogradouro", "AVENIDA PAULISTA"), el(8, "NREndereco", "1578"), el(8, "NOBairro", "BELA VISTA"),
       el(8, "NOMunicipio", "SAO PAULO"), el(8, "SGUF", "SP"), at(4, "</Endereco>"), at(4, "<Empregado>")}}},
    {"CeiPaddedTo12And14",
     [](fixture::Case &c) {
         c.inputs.setItemIndex("i_TPInscricao", 1);
         c.branch["CGC"] = "12345678901";
     },
     {{el(4, "TPInscricao", "2"), el(4, "NRCnpjCei", "123456789010")}, {el(4, "NRCnpjEspCees", "12345678901000")}}},
    {"TakerNo", none, {{el(4, "NRCodigoSindicalEspCees", "00123456789012"), el(4, "Cnae", "4711302")}}, {"Tomador"}},
    {"TakerEmpty",
     [](fixture::Case &c) { c.inputs.setText("CbxTomador", ""); },
     {{el(4, "NRCodigoSindicalEspCees", "00123456789012"), el(4, "Cnae", "4711302")}},
     {"Tomador"}},
    {"TakerYesLowerCaseIsNo",
     [](fixture::Case &c) { c.inputs.setText("CbxTomador", "sim"); },
     {{el(4, "NRCodigoSindicalEspCees", "00123456789012"), el(4, "Cnae", "4711302")}},
     {"Tomador"}},
    {"TakerYesCnpj",
     [](fixture::Case &c) { c.inputs.setText("CbxTomador", "SIM"); },
     {{el(4, "NRCodigoSindicalEspCees", "00123456789012"), el(4, "TPInscricaoTomadorObra", "1"),
       el(4, "NRCnpjCeiTomadorObra", "11222333000181"), el(4, "Cnae", "4711302")}}},
    {"TakerYesCeiNotPadded",
     [](fixture::Case &c) {
         c.inputs.setText("CbxTomador", "SIM");
         c.inputs.setItemIndex("i_TPInscricaoTomadorObra", 1);
         c.taker["CGC"] = "12345678901";
     },
     {{el(4, "TPInscricaoTomadorObra", "2"), el(4, "NRCnpjCeiTomadorObra", "12345678901")}}},
    {"FractionalNumbersAsShown",
     [](fixture::Case &c) {
         c.branch["FIL_NUMERO"] = 12.5;
         c.employee["HR_SEMAN"] = 43.5;
     },
     {{el(8, "NREndereco", "12,5")}, {el(12, "NRTrabalhoSemanal", "43,5")}}},
    {"EmployeeAndContract",
     none,
     {{at(4, "<Empregado>"),
       el(8, "NRPisPasep", "12345678919"),
       el(8, "NRCpf", "52998224725"),
       el(8, "NOEmpregado", "MARIA DA SILVA"),
       el(8, "DTNascimento", "19800305"),
       el(8, "NOMae", "ANA DA SILVA"),
       at(4, "<Endereco>"),
       el(8, "NRCep", "13010050"),
       el(8, "EDLogradouro", "RUA DAS FLORES"),
       el(8, "NREndereco", "123"),
       el(8, "NOBairro", "CENTRO"),
       el(8, "NOMunicipio", "CAMPINAS"),
       el(8, "SGUF", "SP"),
       at(4, "</Endereco>"),
       el(4, "NRCtps", "1234567"),
       el(4, "NRSerieCTPS", "12"),
       el(4, "SGUfCtps", "SP"),
       at(4, "<Contratos>"),
       at(8, "<Contrato>"),
       el(12, "NRCbo", "521110"),
       el(12, "NRCnpjEslCees", "60746948000112"),
       el(12, "NRCodicoSindicalEslCees", "00123456789012"),
       el(12, "DTBaseCategoriaProfissional", "0501"),
       el(12, "DTAdmissao", "20190211"),
       el(12, "NRTrabalhoSemanal", "44"),
       el(12, "DTAvisoPrevio", "20230821"),
       el(12, "DTAfastamento", "20230920"),
       el(12, "TPCausaAfastamento", "SJ2"),
       el(12, "TPContratoTrabalho", "1"),
       el(12, "PCPensaoAlimenticiaTRCT", "0.00"),
       at(12, "\t\t<PCPensaoAlimenticiaFGTS>0.00</PCPensaoAlimenticiaFGTS>"),
       el(12, "TPCategoriaTrabalhador", "01"),
       el(12, "NRDependentesIR", "2"),
       el(12, "NRDependentesSalarioFamilia", "2"),
       el(12, "TPContratoTempoParcial", "2"),
       el(12, "TPTrabalhador", "1"),
       at(12, "<Desconto>")}},
     {"TPComprovacao", "TPEmpregadoDispensado", "DTTermino", "DTQuitacao"}},
    {"SJ2DeterminedTermWritesNoticeFlags",
     [](fixture::Case &c) {
         c.inputs.setText("i_TPContratoTrabalho", "2 - Contrato de trabalho por prazo determinado com clausula");
         c.inputs.setText("i_DTTerminoContratoPrazoDeterminado", "30/09/2023");
         c.inputs.setChecked("i_TPEmpregadoDispensadoAvisoPrevio", true);
     },
     {{el(12, "TPCausaAfastamento", "SJ2"), el(12, "TPContratoTrabalho", "2"),
       el(12, "TPComprovacaoEmpregoDuranteAvisoPrevio", "2"), el(12, "TPEmpregadoDispensadoAvisoPrevio", "1"),
       el(12, "PCPensaoAlimenticiaTRCT", "0.00")},
      {el(12, "NRDependentesSalarioFamilia", "2"), el(12, "DTTerminoContratoPrazoDeterminado", "20230930")}}},
    {"RA2DeterminedTermWritesNoticeFlags",
     [](fixture::Case &c) {
         c.inputs.setText("i_TPCausaAfastamento", "RA2 - Rescisão antecipada");
         c.inputs.setText("i_TPContratoTrabalho", "2 - determinado");
         c.inputs.setText("i_DTTerminoContratoPrazoDeterminado", "30/09/2023");
         c.inputs.setChecked("i_TPComprovacaoEmpregoDuranteAvisoPrevio", true);
     },
     {{el(12, "DTAvisoPrevio", "20230821")},
      {el(12, "TPComprovacaoEmpregoDuranteAvisoPrevio", "1"), el(12, "TPEmpregadoDispensadoAvisoPrevio", "2")}}},
    {"SJ1DeterminedTermHasNoNoticeFlags",
     [](fixture::Case &c) {
         c.inputs.setText("i_TPCausaAfastamento", "SJ1 - Rescisão contratual a pedido do empregado");
         c.inputs.setText("i_TPContratoTrabalho", "2 - determinado");
         c.inputs.setText("i_DTTerminoContratoPrazoDeterminado", "30/09/2023");
     },
     {{el(12, "DTAvisoPrevio", "20230821")}},
     {"TPComprovacao", "TPEmpregadoDispensado"}},
    {"PD0HasNoNoticeDate",
     [](fixture::Case &c) {
         c.inputs.setText("i_TPCausaAfastamento",
                          "PD0 - Extinção normal do contrato de trabalho por prazo determinado");
         c.inputs.setText("i_TPContratoTrabalho", "3 - sem clausula");
         c.inputs.setText("i_DTTerminoContratoPrazoDeterminado", "20/09/2023");
     },
     {{el(12, "TPCausaAfastamento", "PD0"), el(12, "TPContratoTrabalho", "3")},
      {el(12, "DTTerminoContratoPrazoDeterminado", "20230920")}},
     {"DTAvisoPrevio"}},
    {"InvalidNoticeDateIgnoredWithoutNoticeCause",
     [](fixture::Case &c) {
         c.inputs.setText("i_TPCausaAfastamento",
                          "FT1 - Rescisão do contrato de trabalho por falecimento do empregado");
         c.inputs.setText("i_DTAvisoPrevio", "  /  /    ");
     },
     {{el(12, "TPCausaAfastamento", "FT1")}},
     {"DTAvisoPrevio"}},
    {"PaymentDateWithTabs",
     [](fixture::Case &c) { c.inputs.setText("i_DTQuitacaoRescisao", "30/09/2023"); },
     {{el(12, "TPTrabalhador", "1"), at(12, "\t\t<DTQuitacaoRescisao>20230930</DTQuitacaoRescisao>"),
       at(12, "<Desconto>")}}},
    {"RuralWorkerAndPartTime",
     [](fixture::Case &c) {
         c.inputs.setChecked("i_TPTrabalhador", true);
         c.inputs.setChecked("i_TPContratoTempoParcial", true);
     },
     {{el(12, "TPContratoTempoParcial", "1"), el(12, "TPTrabalhador", "2")}}},
    {"AlimonyPercentages",
     [](fixture::Case &c) {
         c.inputs.setText("i_PCPensaoAlimenticiaTRCT", "12,5");
         c.inputs.setText("i_PCPensaoAlimenticiaFGTS", "");
     },
     {{el(12, "PCPensaoAlimenticiaTRCT", "12.50"),
       at(12, "\t\t<PCPensaoAlimenticiaFGTS>0.00</PCPensaoAlimenticiaFGTS>")}}},
    {"MarkupCharactersEscaped",
     [](fixture::Case &c) {
         c.branch["NOME"] = "M & M <COMERCIO> LTDA";
         c.inputs.setText("edEnderecoFuncionario", "RUA A&B");
     },
     {{el(4, "NORazaoSocial", "M &amp; M &lt;COMERCIO&gt; LTDA")}, {el(8, "EDLogradouro", "RUA A&amp;B")}}},
    {"TextsUnchanged",
     [](fixture::Case &c) {
         c.employee["NOME"] = " MARIA  ";
         c.inputs.setText("i_DTBaseCategoriaProfissional", "1025");
     },
     {{el(8, "NOEmpregado", " MARIA  ")}, {el(12, "DTBaseCategoriaProfissional", "1025")}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocumentFrame, ::testing::ValuesIn(frameCases),
                         [](const auto &rowInfo) { return std::string(rowInfo.param.name); });

class DocumentShape : public ::testing::Test { };

TEST_F(DocumentShape, StartsAndEndsAsTheLayoutSays)
{
    fixture::Case c = fixture::complete();
    const QByteArray bytes = c.write();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"
                                 "<Empregador xmlns=\"http://www.mte.gov.br/homolog-net_4_9\" "
                                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
                                 "    <DadosIniciais>\r\n"));
    EXPECT_TRUE(bytes.endsWith("            </Desconto>\r\n"
                               "        </Contrato>\r\n"
                               "    </Contratos>\r\n"
                               "    </Empregado>\r\n"
                               "</Empregador>\r\n"));
    // Every line ends with CR LF; no bare LF or CR anywhere else.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));
    EXPECT_FALSE(bytes.contains("\r\n\r\n"));  // no blank lines
}

TEST_F(DocumentShape, CharactersOutsideLatin1BecomeReferences)
{
    fixture::Case c = fixture::complete();
    c.employee["NOMEMAE"] = QStringLiteral("JOANA ŁUKASZ €");
    c.branch["FIL_CIDADE"] = QStringLiteral("SÃO PAULO");
    const QByteArray bytes = c.write();
    EXPECT_TRUE(bytes.contains("<NOMae>JOANA &#321;UKASZ &#8364;</NOMae>"));
    EXPECT_TRUE(bytes.contains("<NOMunicipio>S\xC3O PAULO</NOMunicipio>"));
}

TEST_F(DocumentShape, LineBreaksAndTabsInTextsBecomeReferences)
{
    const QString name = QStringLiteral("MARIA\r\nDA\tSILVA\nJOÃO\r");
    fixture::Case c = fixture::complete();
    c.employee["NOME"] = name;
    const QByteArray bytes = c.write();
    EXPECT_TRUE(check::hasBlock(c.lines(), {el(8, "NOEmpregado", "MARIA&#13;&#10;DA&#9;SILVA&#10;JO\u00C3O&#13;")}));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto saved = [&](const QString &fileName, const QByteArray &contents) {
        QFile file(dir.filePath(fileName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return file.fileName();
    };
    const QString written = saved("written.xml", bytes);
    EXPECT_EQ(check::xmllintErrors(written), "");
    EXPECT_EQ(check::xmllintText(written, "NOEmpregado"), name);

    // Written raw, the same name parses back changed (CR LF read as LF): the
    // comparison above would see it.
    QByteArray raw = bytes;
    raw.replace("&#13;", "\r").replace("&#10;", "\n").replace("&#9;", "\t");
    EXPECT_NE(check::xmllintText(saved("raw.xml", raw), "NOEmpregado"), name);
}

TEST_F(DocumentShape, UnreadableDateStopsAtItsLine)
{
    struct Row {
        const char *name;
        std::function<void(fixture::Case &)> change;
        const char *field;
        const char *lastLine;  // the line written before the failing one
    };
    const Row rows[] = {
        {"birth date empty", [](fixture::Case &c) { c.employee["DT_NASC"] = QDate(); }, "DbeDataNascFuncionario",
         "<NOEmpregado>MARIA DA SILVA</NOEmpregado>"},
        {"notice date blank", [](fixture::Case &c) { c.inputs.setText("i_DTAvisoPrevio", ""); }, "i_DTAvisoPrevio",
         "<NRTrabalhoSemanal>44</NRTrabalhoSemanal>"},
        {"notice date not a date", [](fixture::Case &c) { c.inputs.setText("i_DTAvisoPrevio", "31/02/2023"); },
         "i_DTAvisoPrevio", "<NRTrabalhoSemanal>44</NRTrabalhoSemanal>"},
        {"payment date incomplete", [](fixture::Case &c) { c.inputs.setText("i_DTQuitacaoRescisao", "12/  /    "); },
         "i_DTQuitacaoRescisao", "<TPTrabalhador>1</TPTrabalhador>"},
        {"determined end missing", [](fixture::Case &c) { c.inputs.setText("i_TPContratoTrabalho", "3 - x"); },
         "i_DTTerminoContratoPrazoDeterminado", "<NRDependentesSalarioFamilia>2</NRDependentesSalarioFamilia>"},
        {"holiday period without start",
         [](fixture::Case &c) {
             c.addFerias(QDate(2022, 2, 11), QDate(2023, 2, 10));
             c.addFerias(QDate(), QDate(2023, 9, 20));
         },
         "JVFerias.DataInicioPerAquis, linha 2", "<PeriodoAquisitivo>"},
        {"movement date typed wrong", [](fixture::Case &c) { c.addMovement("P1", "1/5/2023"); },
         "JvMovTrabalhador.DataMov, linha 1", "<CDMotivo>P1</CDMotivo>"},
    };
    for (const Row &row : rows) {
        fixture::Case c = fixture::complete();
        row.change(c);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const termination::Record branch = c.branchRecord();
        const termination::DisplayTexts shown = c.shown();
        homolognet::HomolognetCase hc = c.bind(branch, shown);
        homolognet::Progress progress;
        try {
            homolognet::writeDocument(buffer, hc, progress);
            ADD_FAILURE() << row.name << ": no failure";
        } catch (const core::DateError &e) {
            EXPECT_NE(std::string(e.what()).find(row.field), std::string::npos) << row.name << ": " << e.what();
            const QStringList lines = QString::fromLatin1(buffer.data()).split("\r\n");
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines.at(lines.size() - 2).trimmed(), row.lastLine) << row.name;
        }
    }
}

// Records the progress the window would show.
struct Recorder : homolognet::Progress {
    QStringList statuses;
    int main = 0;
    int mainMaximum = 0;
    int detail = 0;
    int detailMaximum = 0;
    int detailResets = 0;
    void status(const QString &text) override { statuses << text; }
    void resetBars(int maximum) override { main = 0, detail = 0, mainMaximum = maximum; }
    void stepMain() override { ++main; }
    void resetDetail(int maximum) override { detail = 0, detailMaximum = maximum, ++detailResets; }
    void stepDetail() override
    {
        ++detail;
        EXPECT_LE(detail, detailMaximum);
    }
};

TEST_F(DocumentShape, ProgressStepsAndStatuses)
{
    fixture::Case c = fixture::complete();
    Recorder progress;
    c.write(&progress);
    EXPECT_EQ(progress.main, 9);  // the announcement of the file is the caller's; no months: no eleventh
    EXPECT_EQ(progress.detailResets, 0);
    EXPECT_EQ(
        progress.statuses,
        QStringList({"Iniciando Geração...<Dados Iniciais>", "Gerando dados do 13º salário", "Gerando dados de férias",
                     "Gerando dados do aviso prévio", "Gerando dados de identificação do empregador",
                     "Gerando dados de idetificação do empregado"}));

    c.addFerias(QDate(2022, 2, 11), QDate(2023, 2, 10));
    c.add13("2023", false);
    c.add13("2022", true);
    c.addMonth("082023", "1", "2");
    c.addMonth("092023", "1", "2");
    c.monthItems["082023"] = {fixture::official("001", "2500")};
    c.monthItems["092023"] = {fixture::external("101", "50", "PREMIO")};
    Recorder more;
    c.write(&more);
    EXPECT_EQ(more.main, 10);
    EXPECT_EQ(more.detailResets, 3);
    EXPECT_EQ(more.detail, 2);  // the months
    EXPECT_EQ(more.statuses.mid(6),
              QStringList({"Gerando dados de férias", "Gerando dados de 13º salário",
                           "Gerando dados financeiros : Salários do mes de 09/2023",
                           "Gerando dados financeiros : Salários / Rubricas EXTRA OFICIAIS de 092023 Cod Rubrica : 101",
                           "Gerando dados financeiros : Salários / Rubricas de 082023 Cod Rubrica : 001"}));
}

}  // namespace
