#include "GoldenCases.h"

#include <QDate>

namespace golden {

using fixture::external;
using fixture::official;

fixture::Case convencionado()
{
    fixture::Case c = fixture::complete();
    termination::CaseInputs &in = c.inputs;
    in.setChecked("i_TPJornadaCumpridaIntegralmente", true);
    in.setChecked("i_TPJornadaSemana", true);
    in.setItemIndex("i_TPCalculoMediasVariaveisDecimoTerceiro", 1);
    in.setItemIndex("i_TPDecimoTerceiro", 0);
    in.setText("i_NRDecimoTerceiroUltimosMesesQuantidade", "12");
    in.setText("i_NRDecimoTerceiroUltimosMesesMaiores", "3");
    in.setItemIndex("i_TPCalculoMediasVariaveisFerias", 1);
    in.setItemIndex("i_TPFerias", 1);
    in.setItemIndex("i_TPCalculoMediasVariaveisAvisoPrevio", 1);
    in.setText("i_NRAvisoPrevioUltimosMesesQuantidade", "6");
    in.setText("i_NRAvisoPrevioUltimosMesesMaiores", "2");
    in.setText("i_NRDuracaoAvisoPrevio", "36");
    in.setItemIndex("i_TPInscricao", 1);
    c.branch["CGC"] = "12345678901";
    c.branch["NOME"] = "IRMAOS SOUZA & FILHOS";
    in.setText("CbxTomador", "SIM");
    in.setItemIndex("i_TPInscricaoTomadorObra", 1);
    c.taker["CGC"] = "98765432109";
    c.employee["NOMEMAE"] = QStringLiteral("JOANA ŁUKASZ DA CONCEIÇÃO");
    in.setText("i_TPContratoTrabalho",
               QStringLiteral("2 - Contrato de trabalho por prazo determinado com clausula assecuratória de direito "
                              "reciproco de rescisão antecipada"));
    in.setText("i_TPCategoriaTrabalhador",
               QStringLiteral("04 - Empregado sob contrato de trabalho por prazo determinado (Lei nº 9.601/98)"));
    in.setText("i_DTTerminoContratoPrazoDeterminado", "10/02/2024");
    in.setChecked("i_TPEmpregadoDispensadoAvisoPrevio", true);
    in.setText("i_PCPensaoAlimenticiaTRCT", "12,5");
    in.setText("i_PCPensaoAlimenticiaFGTS", "7,25");
    in.setText("eSalarioLiqMesAnteriorResc", "2.187,4567");
    in.setText("eQtdDescansoRemMesAfast", "4");
    in.setText("i_VLAdiantamentoSalarial", "800");
    in.setText("i_NRFaltas", "2");
    in.setText("i_VLValeTransporte", "132,6");

    c.addFerias(QDate(2023, 2, 11), QDate(2023, 9, 20));
    c.addFerias(QDate(2022, 2, 11), QDate(2023, 2, 10), true);
    c.add13("2023", false);
    c.add13("2021", true);
    c.add13("2022", true);
    c.addMovement("P1 ", "02/05/2023");
    c.addMovement("Z7 ", "19/06/2023");

    c.addMonth("062023", "1", "2");
    c.addMonth("072023", "3", "1");
    c.addMonth("082023", "2", "2");
    c.monthItems["062023"] = {official("001", "2500"), official("005", "11,3636", "SNS")};
    c.monthItems["072023"] = {official("001", "2500"), official("005", "11,3636", "SNS"),
                              external("150", "120,5", "AJUDA DE CUSTO <VIAGEM>"), official("016", "50", "SSS")};
    c.monthItems["082023"] = {external("150", "80", "AJUDA DE CUSTO <VIAGEM>"),
                              external("151", "1234,5678", QStringLiteral("PRÊMIO €"), "000", "111")};
    c.addOtherDiscount("301", "45,9", "CONVENIO FARMACIA", "001");
    c.addOtherDiscount("150", "10", "DESCONTO COM CODIGO REPETIDO", "000");
    return c;
}

fixture::Case cltEmptyTables()
{
    fixture::Case c = fixture::complete();
    termination::CaseInputs &in = c.inputs;
    in.setChecked("i_TPJornadaCumpridaIntegralmente", true);
    in.setText("i_TPCausaAfastamento",
               QStringLiteral("PD0 - Extinção normal do contrato de trabalho por prazo determinado"));
    in.setText("i_TPContratoTrabalho",
               QStringLiteral("3 - Contrato de trabalho por prazo determinado sem clausula assecuratória de direito "
                              "reciproco de rescisão antecipada"));
    in.setText("i_TPCategoriaTrabalhador", "01 - Empregado");
    in.setText("i_DTAvisoPrevio", "");
    in.setText("i_DTTerminoContratoPrazoDeterminado", "20/09/2023");
    in.setText("i_DTQuitacaoRescisao", "29/09/2023");
    in.setChecked("i_TPTrabalhador", true);
    in.setChecked("i_TPContratoTempoParcial", true);
    in.setText("i_NRFaltas", "1,5");
    in.setText("i_VLCreditoConsignado", "1.500,00");
    in.setText("i_VLContribuicaoSindicalLaboral", "83,33");
    c.employee["DEPENDEN"] = 0;
    c.branch["FIL_NUMERO"] = 12.5;
    return c;
}

}  // namespace golden
