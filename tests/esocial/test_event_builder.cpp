// The event composed from a case: every value where the schema wants it,
// the pay items by pay item, the sum against the TRCT's net, and the
// refusals that name the field and the employee.
#include "EventCases.h"

#include "esocial/Event.h"
#include "esocial/EventBuilder.h"
#include "esocial/EventIds.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using core::Money;

Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

class Compose : public ::testing::Test {
public:
    esocial::ComposedEvent compose()
    {
        return esocial::composeEvent(in, employee, branch, esocial::payrollFacts(entries), settings, ids);
    }

    termination::CaseInputs in = eventcase::inputs();
    termination::Record employee = eventcase::employee();
    termination::Record branch = eventcase::branch();
    QVector<trct::TrctEntry> entries = {
        eventcase::entry("001", "50", "3000,00", "30"), eventcase::entry("004", "56", "150,00", "10,5"),
        eventcase::entry("032", "69", "1200,00"),       eventcase::entry("040", "112.1", "300,00"),
        eventcase::entry("004", "56", "50,004", "2"),  // the same item in another payroll kind
    };
    esocial::EventSettings settings;
    esocial::EventIds ids{[] { return QDateTime(QDate(2023, 7, 20), QTime(10, 0, 0)); }};
};

TEST_F(Compose, EveryValueFromTheCase)
{
    const esocial::ComposedEvent composed = compose();
    ASSERT_TRUE(composed.refusals.isEmpty()) << composed.refusals.join("\n").toStdString();
    EXPECT_TRUE(composed.notes.isEmpty()) << composed.notes.join("\n").toStdString();
    const esocial::S2299 &e = composed.event;
    EXPECT_EQ(e.id, "ID1114447770000002023072010000000001");
    EXPECT_EQ(e.indRetif, 1);
    EXPECT_EQ(e.tpAmb, 2);
    EXPECT_TRUE(e.verProc.startsWith("Quiravo "));
    EXPECT_EQ(e.cnpjRoot, "11444777");
    EXPECT_EQ(e.cpfTrab, "52998224725");
    EXPECT_EQ(e.matricula, "010036");
    EXPECT_EQ(e.mtvDeslig, "02");
    EXPECT_EQ(e.dtDeslig, QDate(2023, 7, 14));
    EXPECT_EQ(e.dtAvPrv, QDate(2023, 6, 14));
    EXPECT_TRUE(e.indPagtoAPI);
    EXPECT_EQ(e.dtProjFimAPI, QDate(2023, 7, 26));  // 42 days from the notice: four full years
    EXPECT_EQ(e.pensAlim, 0);
    EXPECT_FALSE(e.percAliment);
    EXPECT_EQ(e.ideDmDev, "RESC010036202307");
    EXPECT_EQ(e.estabCnpj, "11444777000161");
    EXPECT_EQ(e.codLotacao, "001");
    ASSERT_EQ(e.items.size(), 4);
    EXPECT_EQ(e.items.at(1).codRubr, "004");
    EXPECT_EQ(e.items.at(1).vrRubr, money("200,00"));
    EXPECT_EQ(e.items.at(1).qtdRubr, money("12,5"));
    EXPECT_FALSE(e.items.at(2).qtdRubr);
    EXPECT_TRUE(e.items.at(3).discount);
    EXPECT_EQ(esocial::itemsNet(e), money("4100,00"));

    const QString xml = QString::fromUtf8(esocial::writeUnsigned(e));
    EXPECT_TRUE(
        xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><eSocial "
                       "xmlns=\"http://www.esocial.gov.br/schema/evt/evtDeslig/v_S_01_03_00\">"
                       "<evtDeslig Id=\"ID1114447770000002023072010000000001\"><ideEvento><indRetif>1</indRetif>"
                       "<tpAmb>2</tpAmb><procEmi>1</procEmi>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<ideEmpregador><tpInsc>1</tpInsc><nrInsc>11444777</nrInsc></ideEmpregador>"
                             "<ideVinculo><cpfTrab>52998224725</cpfTrab><matricula>010036</matricula></ideVinculo>"
                             "<infoDeslig><mtvDeslig>02</mtvDeslig><dtDeslig>2023-07-14</dtDeslig>"
                             "<dtAvPrv>2023-06-14</dtAvPrv><indPagtoAPI>S</indPagtoAPI>"
                             "<dtProjFimAPI>2023-07-26</dtProjFimAPI><pensAlim>0</pensAlim><verbasResc><dmDev>"
                             "<ideDmDev>RESC010036202307</ideDmDev><infoPerApur><ideEstabLot><tpInsc>1</tpInsc>"
                             "<nrInsc>11444777000161</nrInsc><codLotacao>001</codLotacao>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<detVerbas><codRubr>004</codRubr><ideTabRubr>1</ideTabRubr><qtdRubr>12.50</qtdRubr>"
                             "<vrRubr>200.00</vrRubr><indApurIR>0</indApurIR></detVerbas>"))
        << xml.toStdString();
    EXPECT_FALSE(xml.contains("Signature"));
}

TEST_F(Compose, SettingsAndInputsThatChangeTheEvent)
{
    settings.environment = 1;
    settings.lotacao = "LOT-01";
    settings.rubricTable = "FOLHA";
    settings.registrationField = "RG";
    settings.receipt = "1.2.1234567890123456789";
    employee = eventcase::employee({{"RG", " 12.345.678-9 "}});
    in.setItemIndex("i_TPCalculoMediasVariaveisAvisoPrevio", 1);
    in.setText("i_NRDuracaoAvisoPrevio", "60");
    in.setText("i_PCPensaoAlimenticiaFGTS", "12,5");
    const esocial::ComposedEvent composed = compose();
    ASSERT_TRUE(composed.refusals.isEmpty()) << composed.refusals.join("\n").toStdString();
    const esocial::S2299 &e = composed.event;
    EXPECT_EQ(e.tpAmb, 1);
    EXPECT_EQ(e.indRetif, 2);
    EXPECT_EQ(e.nrRecibo, "1.2.1234567890123456789");
    EXPECT_EQ(e.codLotacao, "LOT-01");
    EXPECT_EQ(e.items.first().ideTabRubr, "FOLHA");
    EXPECT_EQ(e.matricula, "12.345.678-9");
    EXPECT_EQ(e.dtProjFimAPI, QDate(2023, 8, 13));  // the agreed 60 days
    EXPECT_EQ(e.pensAlim, 1);
    EXPECT_EQ(e.percAliment, money("12,50"));
    EXPECT_TRUE(QString::fromUtf8(esocial::writeUnsigned(e))
                    .contains("<indRetif>2</indRetif><nrRecibo>1.2.1234567890123456789</nrRecibo><tpAmb>1</tpAmb>"));
}

TEST_F(Compose, WithoutNoticeDateOrIndemnifiedNotice)
{
    in.setText("i_DTAvisoPrevio", termination::kBlankDate);
    entries.removeAt(2);  // no line 69
    const esocial::ComposedEvent composed = compose();
    ASSERT_TRUE(composed.refusals.isEmpty()) << composed.refusals.join("\n").toStdString();
    EXPECT_FALSE(composed.event.dtAvPrv.isValid());
    EXPECT_FALSE(composed.event.indPagtoAPI);
    const QString xml = QString::fromUtf8(esocial::writeUnsigned(composed.event));
    EXPECT_TRUE(xml.contains("<dtDeslig>2023-07-14</dtDeslig><indPagtoAPI>N</indPagtoAPI><pensAlim>0</pensAlim>"));

    // Indemnified notice without a notice date counts from the termination.
    entries << eventcase::entry("033", "69.1", "120,00");
    EXPECT_EQ(compose().event.dtProjFimAPI, QDate(2023, 8, 25));
    // No pay item at all: no verbasResc.
    entries.clear();
    EXPECT_FALSE(QString::fromUtf8(esocial::writeUnsigned(compose().event)).contains("verbasResc"));
}

TEST_F(Compose, PayItemsThatDoNotAddUpToTheTrctNetAreSaid)
{
    // Line 67 is the operator's on the form: the payroll's entry is in the
    // event but not in the TRCT's net.
    entries << eventcase::entry("021", "67", "100,00");
    const esocial::ComposedEvent composed = compose();
    ASSERT_TRUE(composed.refusals.isEmpty());
    ASSERT_EQ(composed.notes.size(), 1);
    EXPECT_EQ(composed.notes.first(),
              "funcionário 010036 (ANA DAS FLORES): as rubricas do evento somam 4.200,00 (proventos menos descontos) "
              "e o líquido do TRCT é 4.100,00, para os mesmos tipos de folha; confira as linhas 67 e 117 e os códigos "
              "do TRCT que não são linhas do termo");
}

TEST_F(Compose, RefusalsNameTheFieldAndTheEmployee)
{
    struct Case {
        const char *name;
        std::function<void(Compose &)> change;
        const char *refusal;
    };
    const Case cases[] = {
        {"no CPF",
         [](Compose &t) {
             t.employee = eventcase::employee({{"NR_CPF", QVariant()}});
         },
         "CPF do trabalhador ausente (NR_CPF)"},
        {"bad CPF",
         [](Compose &t) {
             t.employee = eventcase::employee({{"NR_CPF", 52998224724.0}});
         },
         "CPF do trabalhador inválido (NR_CPF): 52998224724"},
        {"no CNPJ",
         [](Compose &t) {
             t.branch = eventcase::branch({{"CGC", QVariant()}});
         },
         "CNPJ do empregador ausente (CGC da filial)"},
        {"bad CNPJ",
         [](Compose &t) {
             t.branch = eventcase::branch({{"CGC", "11444777000162"}});
         },
         "CNPJ do empregador inválido (CGC da filial): 11444777000162"},
        {"no termination date",
         [](Compose &t) {
             t.employee = eventcase::employee({{"DT_AFAST", QVariant()}});
         },
         "data de afastamento ausente (DT_AFAST)"},
        {"no cause", [](Compose &t) { t.in.setText("i_TPCausaAfastamento", ""); },
         "causa do afastamento ausente (i_TPCausaAfastamento)"},
        {"typed cause", [](Compose &t) { t.in.setText("i_TPCausaAfastamento", "XY - outra"); },
         "a causa \"XY\" não tem motivo de desligamento no eSocial (Tabela 19)"},
        {"agreement before the law",
         [](Compose &t) {
             t.in.setText("i_TPCausaAfastamento", termination::causeItems().at(12));
             t.employee = eventcase::employee({{"DT_AFAST", QDate(2017, 6, 30)}, {"DT_ADMIS", QDate(2015, 1, 1)}});
             t.in.setText("i_DTAvisoPrevio", termination::kBlankDate);
         },
         "a causa R1 corresponde ao motivo de desligamento 33 (Tabela 19), que vale de 11/11/2017 em diante; a data "
         "de afastamento é 30/06/2017"},
        {"notice after termination", [](Compose &t) { t.in.setText("i_DTAvisoPrevio", "15/07/2023"); },
         "a data do aviso prévio (15/07/2023) deve estar entre a admissão e o afastamento"},
        {"no registration", [](Compose &t) { t.settings.registrationField = "RG"; }, "matrícula ausente (RG)"},
        {"registration field unknown", [](Compose &t) { t.settings.registrationField = "MATRIC"; },
         "o campo da matrícula, MATRIC, não existe no cadastro (CADFUN)"},
        {"negative pay item", [](Compose &t) { t.entries << eventcase::entry("099", "115", "-10,00"); },
         "a rubrica 099 (RUBRICA 099) soma -10,00 no mês; o evento só aceita valores positivos"},
        {"bad agreed notice",
         [](Compose &t) {
             t.in.setItemIndex("i_TPCalculoMediasVariaveisAvisoPrevio", 1);
             t.in.setText("i_NRDuracaoAvisoPrevio", "trinta");
         },
         "duração do aviso prévio convencionado inválida (i_NRDuracaoAvisoPrevio): \"trinta\""},
        {"bad receipt", [](Compose &t) { t.settings.receipt = "123"; },
         "nrRecibo \"123\": o recibo tem a forma 1.N.NNNNNNNNNNNNNNNNNNN (23 caracteres)"},
        {"long lotacao", [](Compose &t) { t.settings.lotacao = QString(31, 'L'); },
         "codLotacao \"LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL\": de 1 a 30 caracteres"},
    };
    for (const Case &c : cases) {
        Compose &t = *this;
        const auto saved = std::make_tuple(in, employee, branch, entries, settings);
        c.change(t);
        const esocial::ComposedEvent composed = compose();
        EXPECT_EQ(composed.refusals,
                  QStringList{QStringLiteral("funcionário 010036 (ANA DAS FLORES): ") + QString::fromUtf8(c.refusal)})
            << c.name;
        std::tie(in, employee, branch, entries, settings) = saved;
    }
}

}  // namespace
