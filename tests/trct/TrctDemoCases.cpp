#include "TrctDemoCases.h"

#include "trct/TrctLines.h"
#include "trct/ValorPorExtenso.h"

using core::Money;

namespace {

const std::pair<const char *, const char *> kIdentity[] = {
    {"01_Empregador_CnpjCei", "11222333000181"},
    {"02_EmpregadorNome", "Padaria e Confeitaria Pão de Mel Ltda"},
    {"03_EmpregadorEndereco", "Rua das Laranjeiras, 1250, sala 3"},
    {"04_EmpregadorBairro", "Centro"},
    {"05_EmpregadorMunicipio", "São José dos Campos"},
    {"06_EmpregadorUF", "SP"},
    {"07_EmpregadorCep", "12210-000"},
    {"08_EmpregadorCNAE", "1091-1/02"},
    {"09_EmpregadorCnpjObra", ""},
    {"10_EmpregadoPisPasep", "12083456781"},
    {"11_EmpregadoNome", "Maria Aparecida dos Santos Conceição"},
    {"12_EmpregadoEndereco", "Avenida Brigadeiro Faria Lima, 4420, apartamento 132, bloco B"},
    {"13_EmpregadoBairro", "Jardim Paulistano"},
    {"14_EmpregadoMunicipio", "São José dos Campos"},
    {"15_EmpregadoUF", "SP"},
    {"16_EmpregadoCep", "12227-000"},
    {"17_EmpregadoNumCarteiraTrab", "1234567 00123 SP"},
    {"18_EmpregadoCpf", "52998224725"},
    {"19_EmpregadoDataNasc", "14/02/1985"},
    {"20_EmpregadoNomeMae", "Josefa Maria dos Santos"},
    {"21_EmpregadoTipoContrato", "1 - Contrato de trabalho por prazo indeterminado"},
    {"22_EmpregadoCausaAfastamento", "SJ2 - Despedida sem justa causa, pelo empregador"},
    {"23_EmpregadoSalarioMesAntAfast", "2.350,00"},
    {"24_EmpregadoDataAdmissao", "03/05/2019"},
    {"25_EmpregadoDataAvisoPrev", "02/09/2024"},
    {"26_EmpregadoDataAfast", "02/10/2024"},
    {"27_EmpregadoCodAfast", "SJ2"},
    {"DescCodAfastamento", "Despedida sem justa causa, pelo empregador"},
    {"28_EmpregadoPerPensAlimentTRCT", "0,00"},
    {"29_EmpregadoPerPensAlimentFGTS", "0,00"},
    {"30_EmpregadoCatTrab", "01 - Empregado"},
    {"DescCategoriaTrab", "Empregado"},
    {"31_EmpregadoCodSindical", "000.000.000.00000-0"},
    {"32_EmpregadoCNPJeNomeEntSind", "60123456000110 - Sind. Panificação SJC"},
};

void set(trct::TrctDataSet &data, const char *field, const char *amount)
{
    data.setMoney(QString::fromLatin1(field), *Money::parse(QString::fromLatin1(amount)));
}

}  // namespace

void DemoTrct::fillIdentity()
{
    data.startRecord();
    for (const auto &[field, text] : kIdentity)
        data.setFieldText(QString::fromLatin1(field), QString::fromUtf8(text));
}

DemoTrct::DemoTrct(DemoCase kind, trct::Model model)
{
    fillIdentity();
    switch (kind) {
    case DemoCase::Ordinary:
    case DemoCase::EmptyDates:
    case DemoCase::FortyEarningsRows:
        set(data, "50_Rub_SaldoDiasSalLiq", "156,67");
        set(data, "63_Rub_13Prop", "1762,50");
        set(data, "65_Rub_FeriasProp", "1958,33");
        set(data, "68_Rub_TercoConstFerias", "652,78");
        set(data, "69_Rub_AvisoPrevioIndenizado", "2350");
        set(data, "112_1_Desc_PrevidenciaSocial", "187,40");
        set(data, "112_2_Desc_PrevidenciaSocial13", "141,00");
        set(data, "114_1_Desc_IRRF", "35,12");
        inputs.setText(QStringLiteral("eSaldoDiasLiq"), QStringLiteral("2"));
        inputs.setText(QStringLiteral("eSaldoDiasLiq_faltas"), QStringLiteral("0"));
        inputs.setText(QStringLiteral("e13Prop_1_12_avos"), QStringLiteral("9"));
        inputs.setText(QStringLiteral("eFeriasProp_1_12_avos"), QStringLiteral("10"));
        inputs.setText(QStringLiteral("eAvisoPrevioIndDIAS"), QStringLiteral("45"));
        if (kind == DemoCase::EmptyDates)
            data.setFieldText(QStringLiteral("25_EmpregadoDataAvisoPrev"), QStringLiteral("  /  /    "));
        if (kind == DemoCase::FortyEarningsRows) {
            int optional = 0;
            for (const trct::TrctLine &line : trct::earningsLines())
                if (line.kind == trct::LineKind::Optional && optional++ < 13)
                    data.setMoney(QString::fromLatin1(line.field), Money::fromInteger(100 + optional));
        }
        break;
    case DemoCase::ManyLines: {
        // Every earnings line and every deduction line with an amount.
        int i = 1;
        for (const trct::TrctLine &line : trct::earningsLines())
            data.setMoney(QString::fromLatin1(line.field), Money::fromInteger(100 + 37 * i++));
        for (const trct::TrctLine &line : trct::deductionLines())
            data.setMoney(QString::fromLatin1(line.field), Money::fromInteger(10 + 3 * i++));
        break;
    }
    case DemoCase::Debt:
        set(data, "50_Rub_SaldoDiasSalLiq", "156,67");
        set(data, "101_Desc_AdiantamentoSalarial", "1200");
        set(data, "103_Desc_AvisoPrevInd", "2350");
        break;
    case DemoCase::DebtWithLine99:
        set(data, "50_Rub_SaldoDiasSalLiq", "1540,00");
        set(data, "63_Rub_13Prop", "513,33");
        set(data, "65_Rub_FeriasProp", "855,56");
        set(data, "68_Rub_TercoConstFerias", "285,19");
        set(data, "99_Rub_AjusteSaldoDevedor", "1726,27");
        set(data, "73_Rub_Premios", "-50");  // a prize reversed in the payroll
        set(data, "105_Desc_EmprestimoConsig", "5000");
        set(data, "112_1_Desc_PrevidenciaSocial", "231,00");
        break;
    case DemoCase::HugeAmounts:
        // And a union whose whole name takes more than a line of box 32.
        data.setFieldText(QStringLiteral("32_EmpregadoCNPJeNomeEntSind"),
                          QStringLiteral("60123456000110 - SINDICATO DOS TRABALHADORES NAS INDÚSTRIAS DE "
                                         "PANIFICAÇÃO E CONFEITARIA DE SÃO JOSÉ DOS CAMPOS"));
        set(data, "50_Rub_SaldoDiasSalLiq", "17402173,70");
        set(data, "63_Rub_13Prop", "1234567,89");
        set(data, "86_Rub_PartLucrosResultados", "987654321,09");
        set(data, "112_1_Desc_PrevidenciaSocial", "12345678,90");
        set(data, "114_3_Desc_IRRFPartLucResult", "271604938,30");
        break;
    }
    finish(model);
}

DemoTrct::DemoTrct(int lines, trct::Model model)
{
    fillIdentity();
    const QVector<trct::TrctLine> &earnings = trct::earningsLines();
    const QVector<trct::TrctLine> &deductions = trct::deductionLines();
    int e = 0;
    int d = 0;
    for (int n = 0; n < lines && e < earnings.size(); ++n) {
        const bool deduction = n % 2 == 1 && d < deductions.size();
        const trct::TrctLine &line = deduction ? deductions.at(d++) : earnings.at(e++);
        data.setMoney(QString::fromLatin1(line.field), Money::fromInteger(deduction ? 20 + n : 300 + 17 * n));
    }
    finish(model);
}

void DemoTrct::finish(trct::Model model)
{
    data.JvTermoRescisao().post();
    const Money net = data.money(QString::fromLatin1(trct::kNetAmount));
    QString words = trct::valorPorExtenso(net.abs());
    if (net.isNegative())
        words += QStringLiteral(" A DEVER");
    data.JvTermoRescisao().setValue(QString::fromLatin1(trct::kNetAmountInWords), words);
    data.JvTermoRescisao().post();
    summary = std::make_unique<trct::TrctSummary>(data);
    summary->prepare(inputs, model);
}
