#include "TrctLines.h"

#include <QSet>

namespace trct {

namespace {

constexpr LineKind M = LineKind::Mandatory;
constexpr LineKind O = LineKind::Optional;

}  // namespace

const QVector<TrctLine> &earningsLines()
{
    // Line 50 counts days or hours as the window's check box "H" says:
    // its "{chk_50_emHoras}" reads "horas" or "dias".
    static const QVector<TrctLine> lines = {
        {"50_Rub_SaldoDiasSalLiq",
         "50-Saldo de Salário {eSaldoDiasLiq}/{chk_50_emHoras} (liquido de {eSaldoDiasLiq_faltas}/faltas e DSR)", M},
        {"51_Rub_Comissoes", "51-Comissões", M},
        {"52_Rub_Gratificacoes", "52-Gratificações", M},
        {"53_Rub_AdicionalInsalubridade", "53-Adicional Insalubridade {ePercAdInsalubridade}%", M},
        {"54_Rub_AdicionalPericulosidade", "54-Adicional Periculosidade {ePercAdPericulosidade}%", M},
        {"55_Rub_AdicionalNoturno", "55-Adicional Noturno {eHorasAdNoturno} horas a {ePercAdNoturno}%", M},
        {"56_Rub_Horas50", "56-H Extras {eNumHoras50Perc} horas a 50%", M},
        {"56_1_Rub_Horas70", "56.1-H Extras {eNumHoras70Perc} horas a 70%", M},
        {"56_2_Rub_Horas100", "56.2-H Extras {eNumHoras100Perc} horas a  100%", M},
        {"56_3_Rub_MedHoras50", "56.3-Média H Extras {eNumHoras50MedPerc} horas a 50%", M},
        {"56_4_Rub_MedHoras70", "56.4-Média H Extras {eNumHoras70MedPerc} horas a 70%", M},
        {"56_5_Rub_MedHoras100", "56.5-Média H Extras {eNumHoras100MedPerc} horas a  100%", M},
        {"57_Rub_Gorjetas", "57-Gorjetas", M},
        {"58_Rub_DescansoSemanalRem", "58-Descanso Semanal Remunerado", M},
        {"59_Rub_ReflexoDsrSalVar", "59-Reflexo DSR sobre sal. variavel", M},
        {"60_Rub_MultaArt477", "60-Multa Art. 477 CLT", M},
        {"61_Rub_MultaArt479", "61-Multa Art. 479 CLT", O},
        {"62_Rub_SalarioFamilia", "62-Salario Família", M},
        {"63_Rub_13Prop", "63-13º Sal. Proporc. {e13Prop_1_12_avos}/12 avos", M},
        {"64_Rub_13Exercicio", "64-13º Sal. Exercicios {eDecimoTercExercicio} {eDecimoTerc1_12_avos} /12 avos", M},
        {"65_Rub_FeriasProp", "65-Férias Proporcionais {eFeriasProp_1_12_avos}/12 avos", M},
        {"66_Rub_FeriasVencidas", "66-Férias Venc Per Aquisitivo {eFeriasVencidasInicial} a {eFeriasVencidasFinal}", M},
        {"67_Rub_FeriasOutros", "67-Férias Vencidas (reflexo/dobra)", M},
        {"68_Rub_TercoConstFerias", "68-Terço Const. de Férias", M},
        {"69_Rub_AvisoPrevioIndenizado", "69-Aviso Prévio Ind. {eAvisoPrevioIndDIAS} dias", M},
        {"69_1_Rub_AvisoPrevioProp", "69.1-Aviso Prévio Prop. {eAvisoPrevioPropDIAS} dias", M},
        {"70_Rub_13SalarioAvisoPrevio", "70-13º Sal. (aviso prévio ind.)", M},
        {"71_Rub_FeriasAvisoPrevInden", "71-Férias (aviso prévio ind.)", M},
        {"72_Rub_Percentagem", "72-Percentagem", O},
        {"73_Rub_Premios", "73-Prêmios", O},
        {"74_Rub_Viagens", "74-Viagens", O},
        {"75_Rub_SobreAviso", "75-Sobreviso", O},
        {"76_Rub_Prontidao", "76-Prontidão", O},
        {"77_Rub_AdicionalTempoServ", "77-Adic. Tempo de Serv.", O},
        {"78_Rub_AdicTransfLocEmprego", "78-Adic. Transf. Local de Trab.", O},
        {"79_Rub_SalFamilia", "79-Sal. Família Excedente Vlr. Legal", O},
        {"80_Rub_AbonoFeriasExced20Dias", "80-Abono/Grat. Férias Excd. 20 Dias", O},
        {"81_Rub_ValorGolbDiariasViagens", "81-Vlr. Global Diárias Garag. Exced. 50% Sal.", O},
        {"82_Rub_AjudaCustoArt470", "82-Ajuda de Custo - Art 470 CLT", O},
        {"83_Rub_EtapasMaritimos", "83-Etapas Marítimo", O},
        {"84_Rub_LicenaPremioIndenizada", "84-Licença Prêmio Ind.", O},
        {"85_Rub_QuebraCaixa", "85-Quebra de Caixa", O},
        {"86_Rub_PartLucrosResultados", "86-Part. Lucros e Resultados", O},
        {"87_Rub_IndinizaIncentDemissao", "87-Indenização Incent. Demissão", O},
        {"88_Rub_BolsaAprendizagem", "88-Bolsa Aprendizagem", O},
        {"89_Rub_AbonosDesvincDoSalario", "89-Abonos Desvinc. do Sal.", O},
        {"89_1_Art479Clt", "89.1-Ind. Art 479 CLT", O},
        {"90_Rub_GanhosEventuaisDesvSal", "90-Ganhos Enventuais Desvinc. do Sal.", O},
        {"91_Rub_ReembolsoCreche", "91-Reembolso Creche", O},
        {"92_Rub_ReembolsoBaba", "92-Reembolso Babá", O},
        {"93_Rub_GratifSemestral", "93-Gratificação Semestral", O},
        {"94_Rub_SalarioMesAnteriorResc", "94-Sal. Mês Anterior Rescisão", O},
        {"95_Rub_OutrasVerbas", "95-Outras Verbas", O},
        {"95_1_Rub_Lei12506", "95.1- Lei 12506 de 11/10/11", O},
        {"96_Rub_IndenizacaoArt9", "96-Indenização art. 9º Lei 7238/84", O},
        {"97_Rub_IndenizaFeriasEscolares", "97-Indenização Férias Escolares", O},
        {"98_Rub_MultaArt476", "98-Multa art 476-A,§5º CLT", O},
        {"98_1_IndenizArt392CLT", "98.1-Indenização Art 392 CLT", O},
        {"99_Rub_AjusteSaldoDevedor", "99-Ajuste Saldo Devedor", O},
    };
    return lines;
}

const QVector<TrctLine> &deductionLines()
{
    static const QVector<TrctLine> lines = {
        {"100_Desc_PensaoAliment", "100-Pensão Alimentícia", M},
        {"101_Desc_AdiantamentoSalarial", "101-Adiantamento Salarial", M},
        {"102_Desc_Adiantamento13Sal", "102-Adiantamento 13º Sal.", M},
        {"103_Desc_AvisoPrevInd", "103-Aviso Prev. Indenizado {eAvisoPrevioPagarDias} dias", M},
        {"103_1_Desc_AvisoPrevioProp", "103.1-Aviso Prev. Proporcional {eAvisoPrevioPagarDias} dias", M},
        {"104_Desc_MultaArt480", "104-Indenização Art. 480 CLT", O},
        {"104_1_DescMultaArt487_2Clt", "104.1-Art 487 § 2º da CLT", O},
        {"105_Desc_EmprestimoConsig", "105-Empréstimo Consignado", O},
        {"106_Desc_ValeTransporte", "106-Vale Transporte", O},
        {"107_Desc_ReembolsoValeTransp", "107-Reemb. Vale Transporte", O},
        {"108_Desc_ValeAlimentacao", "108-Vale Alimentação", O},
        {"109_Desc_ReembolsoValeAlimentac", "109-Reemb. Vale Alimentação", O},
        {"110_Desc_ContribuicaoFAPI", "110-Contribuição p/ FAPI", O},
        {"111_Desc_ContibSindLab", "111-Contribuição Sindical Laboral", O},
        {"112_1_Desc_PrevidenciaSocial", "112.1-Previdência Social", M},
        {"112_2_Desc_PrevidenciaSocial13", "112.2-Previdência Social 13º Sal.", M},
        {"113_Desc_ContribPrevComp", "113-Contrib. Prev. Complementar", O},
        {"114_1_Desc_IRRF", "114.1-IRRF", M},
        {"114_2_Desc_IRRF13", "114.2-IRRF Sobre 13º Sal.", M},
        {"114_3_Desc_IRRFPartLucResult", "114.3-IRRF Sobre Part. Lucros e Result.", O},
        {"115_Desc_OutrosDescontos", "115-Outros Descontos", O},
        {"115_1_FaltasNaoJustificadas", "115.1-Faltas", O},
        {"116_Desc_DescVlrLiqDescJud", "116-Desc. Valor Liq. de TRCT Quitado(Descisão Judicial)", O},
        {"117_Desc_DescContribAssit", "117-Constrib. Assistencial", O},
        {"118_Desc_ConvMedico", "118-Convênio Medico", O},
    };
    return lines;
}

QString lineCodeOf(const QString &field)
{
    const QStringList parts = field.split(QLatin1Char('_'));
    bool number = false;
    parts.first().toInt(&number);
    if (!number)
        return QString();
    QString code = parts.first();
    if (parts.size() > 1) {
        bool sub = false;
        parts.at(1).toInt(&sub);
        if (sub)
            code += QLatin1Char('.') + parts.at(1);
    }
    return code;
}

QString printedNameOf(const TrctLine &line, const std::function<QString(const QString &)> &quantity)
{
    const QString pattern = QString::fromUtf8(line.printedName);
    QString name;
    int at = 0;
    while (at < pattern.size()) {
        const int open = pattern.indexOf(QLatin1Char('{'), at);
        const int close = open < 0 ? -1 : pattern.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            name += pattern.mid(at);
            break;
        }
        name += pattern.mid(at, open - at) + quantity(pattern.mid(open + 1, close - open - 1));
        at = close + 1;
    }
    return name;
}

QStringList quantityInputsOf(const TrctLine &line)
{
    QStringList names;
    printedNameOf(line, [&names](const QString &name) {
        names << name;
        return QString();
    });
    return names;
}

MoneyDisplay moneyDisplayOf(const QString &field)
{
    static const QSet<QString> fixed00 = {"TotalBrutoVerbasResc", "TotalBrutoDescontos", "ValorRescisorioLiquido"};
    static const QSet<QString> currency = {
        "23_EmpregadoSalarioMesAntAfast", "56_3_Rub_MedHoras50",        "56_4_Rub_MedHoras70",
        "56_5_Rub_MedHoras100",           "69_1_Rub_AvisoPrevioProp",   "95_1_Rub_Lei12506",
        "103_1_Desc_AvisoPrevioProp",     "104_1_DescMultaArt487_2Clt", "115_1_FaltasNaoJustificadas",
        "117_Desc_DescContribAssit",      "118_Desc_ConvMedico"};
    if (fixed00.contains(field))
        return MoneyDisplay::Fixed00;
    return currency.contains(field) ? MoneyDisplay::Currency : MoneyDisplay::General;
}

}  // namespace trct
