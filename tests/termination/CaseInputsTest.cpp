#include "termination/CaseInputs.h"
#include "support/QStringPrinter.h"
#include "termination/NumberInput.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace termination;

TEST(CaseControls, NamesAreUniqueAndInputsHaveCreationValues)
{
    QSet<QString> names;
    for (const ControlDef &c : caseControls()) {
        EXPECT_FALSE(names.contains(c.name)) << c.name.toStdString();
        names.insert(c.name);
        EXPECT_GE(c.tab, 0);
        EXPECT_LE(c.tab, 8);
        if (c.kind == ControlKind::DataField)
            EXPECT_FALSE(c.sourceField.isEmpty()) << c.name.toStdString();
        else
            EXPECT_TRUE(c.atCreation.isValid()) << c.name.toStdString();
    }
    for (const CoveringPanel &p : coveringPanels()) {
        EXPECT_NE(findControl(p.controlledBy), nullptr);
        for (const QString &covered : p.covers)
            EXPECT_NE(findControl(covered), nullptr) << covered.toStdString();
    }
    EXPECT_EQ(caseTabCaptions().size(), 9);
}

TEST(CaseControls, ItemListsInOrder)
{
    EXPECT_EQ(causeItems().size(), 13);
    EXPECT_EQ(causeItems().first(), "SJ2 - Despedida sem justa causa, pelo empregador");
    EXPECT_EQ(causeItems().last(), "R1 - Ddemissão por acordo");
    EXPECT_EQ(categoryItems().size(), 7);
    EXPECT_EQ(contractTypeItems().size(), 3);
    EXPECT_EQ(findControl("i_TPFerias")->items, QStringList({"1. Ultimos Meses", "2. Ano corrente"}));
    EXPECT_EQ(findControl("CbxTomador")->items, QStringList({"SIM", "NÃO"}));
}

TEST(CaseInputs, CreationValues)
{
    const CaseInputs inputs;
    EXPECT_FALSE(inputs.checked("ChkNaoQueroValidarOArquivo"));
    EXPECT_EQ(inputs.itemIndex("i_TPFerias"), 0);
    EXPECT_EQ(inputs.text("i_TPFerias"), "1. Ultimos Meses");
    EXPECT_EQ(inputs.text("i_NRCodigoSindicalEspCees"), "000000000000000");
    EXPECT_EQ(inputs.text("i_DTAvisoPrevio"), "  /  /    ");
    EXPECT_EQ(inputs.text("i_PCPensaoAlimenticiaTRCT"), "0");
    EXPECT_EQ(inputs.text("eArqXml"), "");
    EXPECT_THROW(inputs.text("DbeNumeroPis"), std::logic_error);  // shown, not an input
    EXPECT_THROW(inputs.checked("i_TPFerias"), std::logic_error);
}

TEST(CaseInputs, OverridesByControlName)
{
    struct Case {
        const char *assignment;
        bool accepted;
    };
    const Case cases[] = {
        {"ChkNaoQueroValidarOArquivo=1", true},
        {"ChkNaoQueroValidarOArquivo=sim", false},
        {"i_TPFerias=1", true},
        {"i_TPFerias=2", false},
        {"i_TPFerias=x", false},
        {"i_DTAvisoPrevio=05/03/2023", true},
        {"i_DTAvisoPrevio=", true},
        {"i_DTAvisoPrevio=31/02/2023", false},
        {"i_DTAvisoPrevio=amanhã", false},
        {"i_PCPensaoAlimenticiaTRCT=12,5", true},
        {"i_PCPensaoAlimenticiaTRCT=doze", false},
        {"i_NRFaltas=3a", false},
        {"i_VLValeTransporte=1.234,56", true},
        {"i_VLValeTransporte=abc", false},
        {"i_NRFaltas=1e3", false},
        {"i_NRFaltas=nan", false},
        {"i_NRFaltas=inf", false},
        {"i_NRFaltas=1e308", false},
        {"i_NRFaltas=1234.5", true},
        {"i_NRFaltas= ", true},
        {"i_PCPensaoAlimenticiaTRCT=1,2,3", false},
        {"i_VLValeTransporte=12345678901234567", false},
        {"i_VLValeTransporte=R$ 1.234,56", true},
        {"i_TPCausaAfastamento=qualquer texto", true},
        {"DbeNumeroPis=123", false},
        {"NaoExiste=1", false},
        {"semIgual", false},
    };
    for (const Case &c : cases) {
        CaseInputs inputs;
        const CaseInputs before = inputs;
        const QString message = inputs.applyAssignment(c.assignment);
        EXPECT_EQ(message.isEmpty(), c.accepted) << c.assignment << " -> " << message.toStdString();
        if (!c.accepted) {
            EXPECT_TRUE(inputs == before) << c.assignment;
        }
    }
    CaseInputs inputs;
    inputs.applyAssignment("i_TPFerias=1");
    inputs.applyAssignment("ChkNaoQueroValidarOArquivo=1");
    inputs.setText("i_DTQuitacaoRescisao", "  /  /");
    EXPECT_EQ(inputs.text("i_DTQuitacaoRescisao"), "  /  /    ");
    inputs.applyAssignment("i_DTAvisoPrevio=");
    EXPECT_EQ(inputs.text("i_TPFerias"), "2. Ano corrente");
    EXPECT_TRUE(inputs.checked("ChkNaoQueroValidarOArquivo"));
    EXPECT_EQ(inputs.text("i_DTAvisoPrevio"), "  /  /    ");
}

TEST(CaseInputs, LoadingResetKeepsTheKeptOnes)
{
    CaseInputs inputs;
    inputs.setItemIndex("i_TPInscricao", 1);
    inputs.setItemIndex("i_TPInscricaoTomadorObra", 1);
    inputs.setText("i_VLAdiantamentoSalarial", "100,00");
    inputs.setText("i_NRFaltas", "2");
    inputs.setItemIndex("i_TPCalculoMediasVariaveisFerias", 1);
    inputs.setText("CbxTomador", "SIM");
    inputs.setText("i_DTQuitacaoRescisao", "10/10/2023");
    inputs.setText("i_PCPensaoAlimenticiaFGTS", "30");
    inputs.setChecked("i_TPTrabalhador", true);
    inputs.setText("eQtdDescansoRemMesAfast", "4");
    inputs.setText("eArqXml", "/tmp/x.xml");

    inputs.resetForLoading();
    EXPECT_EQ(inputs.itemIndex("i_TPInscricao"), 1);
    EXPECT_EQ(inputs.itemIndex("i_TPInscricaoTomadorObra"), 1);
    EXPECT_EQ(inputs.text("i_VLAdiantamentoSalarial"), "100,00");
    EXPECT_EQ(inputs.text("i_NRFaltas"), "2");
    EXPECT_EQ(inputs.itemIndex("i_TPCalculoMediasVariaveisFerias"), 0);
    EXPECT_EQ(inputs.text("CbxTomador"), "");
    EXPECT_EQ(inputs.text("i_DTQuitacaoRescisao"), "  /  /    ");
    EXPECT_EQ(inputs.text("i_PCPensaoAlimenticiaFGTS"), "0");
    EXPECT_FALSE(inputs.checked("i_TPTrabalhador"));
    EXPECT_EQ(inputs.text("eQtdDescansoRemMesAfast"), "");
    EXPECT_EQ(inputs.text("eArqXml"), "/tmp/x.xml");  // set by the loading itself

    for (const CoveringPanel &p : coveringPanels())
        EXPECT_TRUE(isCovered(p, inputs)) << p.name.toStdString();
    inputs.setText("CbxTomador", "SIM");
    inputs.setItemIndex("i_TPCalculoMediasVariaveisAvisoPrevio", 1);
    for (const CoveringPanel &p : coveringPanels()) {
        const bool open = p.name == "PCobreOpcoesTomadorGuia1" || p.name == "PCobreOpcoesAvisoPrevioConvencionado";
        EXPECT_EQ(isCovered(p, inputs), !open) << p.name.toStdString();
    }
    inputs.setText("CbxTomador", "sim");
    EXPECT_TRUE(isCovered(coveringPanels().last(), inputs));
}

TEST(NumberInput, MessagesNameTheControlAndTellTheKindOfFault)
{
    EXPECT_EQ(numberTextProblem("i_NRFaltas", "12,5"), "");
    EXPECT_EQ(numberTextProblem("i_NRFaltas", "1e3"),
              "Número inválido para i_NRFaltas: \"1e3\" (use, por exemplo, 12,5).");
    EXPECT_EQ(numberTextProblem("i_VLIndenizacao", "nan"),
              "Valor inválido para i_VLIndenizacao: \"nan\" (use, por exemplo, 1.234,56).");
    EXPECT_EQ(numberTextProblem("i_PCPensaoAlimenticiaFGTS", "1234567890123456"),
              "Número fora da faixa para i_PCPensaoAlimenticiaFGTS: \"1234567890123456\" (o máximo é "
              "922.337.203.685.477).");
}

// What the page's number and money edits let the operator type on: a text
// that may still become a number, never one that cannot.
TEST(NumberInput, TypingMayContinueOnlyTowardsANumber)
{
    struct Row {
        const char *name;
        const char *text;
        bool mayContinue;
    };
    const Row rows[] = {
        {"empty", "", true},
        {"number", "12,5", true},
        {"sign", "-", true},
        {"comma first", ",", true},
        {"comma last", "12,", true},
        {"grouping on the way", "1.234.5", true},
        {"point then comma", "1.23,", true},
        {"second comma", "1,2,", false},
        {"point after the comma", "1,2.", false},
        {"sign inside", "1-", false},
        {"plus sign", "+", false},
        {"letter", "1e", false},
        {"blank inside", "1 2", false},
        {"beyond the largest", "999999999999999", false},
        {"largest whole", "922337203685477", true},
    };
    for (const Row &row : rows)
        EXPECT_EQ(typingMayContinue(row.text), row.mayContinue) << row.name;
}

TEST(NumberInput, FirstRefusedNumberInThePageOrder)
{
    CaseInputs inputs;
    EXPECT_FALSE(firstRefusedNumber(inputs));
    inputs.setText("i_NRFaltas", "-");
    inputs.setText("i_VLValeTransporte", "1,2,3");
    const auto refused = firstRefusedNumber(inputs);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->control, "i_NRFaltas");
    EXPECT_EQ(refused->message, numberTextProblem("i_NRFaltas", "-"));
    inputs.setText("i_NRFaltas", "");
    EXPECT_EQ(firstRefusedNumber(inputs)->control, "i_VLValeTransporte");
}
