#include "TrctCaptions.h"

#include "trct/TrctLines.h"

#include <QHash>

namespace trct::ui {

namespace {

const QHash<QString, QString> &headerCaptions()
{
    static const QHash<QString, QString> captions = {
        {"01_Empregador_CnpjCei", "01_CNPJ / CEI"},
        {"02_EmpregadorNome", "02_Razão Social / Nome"},
        {"03_EmpregadorEndereco", "03_Endereço (logradouro, nº, andar, apto)"},
        {"04_EmpregadorBairro", "04_Bairro"},
        {"05_EmpregadorMunicipio", "05_Município"},
        {"06_EmpregadorUF", "06_UF"},
        {"07_EmpregadorCep", "07_CEP"},
        {"08_EmpregadorCNAE", "08_CNAE"},
        {"09_EmpregadorCnpjObra", "09_CNPJ / CEI Tomador / Obra"},
        {"10_EmpregadoPisPasep", "10_PIS / PASEP"},
        {"11_EmpregadoNome", "11_Nome"},
        {"12_EmpregadoEndereco", "12_Endereço (logradouro, nº, andar, apto)"},
        {"13_EmpregadoBairro", "13_Bairro"},
        {"14_EmpregadoMunicipio", "14_Município"},
        {"15_EmpregadoUF", "15_UF"},
        {"16_EmpregadoCep", "16_CEP"},
        {"17_EmpregadoNumCarteiraTrab", "17_Num Carteira Trab, Série e Sigla UF"},
        {"18_EmpregadoCpf", "18_CPF"},
        {"19_EmpregadoDataNasc", "19_Data de Nascimento"},
        {"20_EmpregadoNomeMae", "20_Nome da Mãe"},
        {"21_EmpregadoTipoContrato", "21_Tipo de Contrato"},
        {"22_EmpregadoCausaAfastamento", "22_Causa do Afastamento"},
        {"23_EmpregadoSalarioMesAntAfast", "23_Remuneração Mês Anterior"},
        {"24_EmpregadoDataAdmissao", "24_Data de Admissão"},
        {"25_EmpregadoDataAvisoPrev", "25_Data do Aviso Prévio"},
        {"26_EmpregadoDataAfast", "26_Data de Afastamento"},
        {"27_EmpregadoCodAfast", "27_Cód. Afastamento"},
        {"DescCodAfastamento", "Descrição do Afastamento"},
        {"28_EmpregadoPerPensAlimentTRCT", "28_Pensão Alim. (%) TRCT"},
        {"29_EmpregadoPerPensAlimentFGTS", "29_Pensão Alim. (%) Saque FGTS"},
        {"30_EmpregadoCatTrab", "30_Categoria do Trabalhador"},
        {"DescCategoriaTrab", "Descrição da Categoria"},
        {"31_EmpregadoCodSindical", "31_Código Sindical"},
        {"32_EmpregadoCNPJeNomeEntSind", "32_CNPJ e Nome da Entidade Sindical"},
    };
    return captions;
}

// "SaldoDiasSalLiq" -> "Saldo Dias Sal Liq", "Horas70" -> "Horas 70".
QString splitWords(const QString &name)
{
    QString words;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const QChar before = i > 0 ? name.at(i - 1) : QChar();
        const bool startsWord = (c.isUpper() && before.isLower()) || (c.isDigit() && before.isLetter())
            || (c.isLetter() && before.isDigit());
        if (startsWord)
            words += QLatin1Char(' ');
        words += c;
    }
    return words;
}

}  // namespace

QString fieldCaption(const QString &field)
{
    const QString header = headerCaptions().value(field);
    if (!header.isEmpty())
        return header;
    const QString code = lineCodeOf(field);
    if (code.isEmpty())
        return field;
    // The name after the code and its "Rub_"/"Desc_" marker.
    QStringList parts = field.split(QLatin1Char('_'));
    parts.removeFirst();
    if (code.contains(QLatin1Char('.')))
        parts.removeFirst();
    if (!parts.isEmpty() && (parts.first() == QLatin1String("Rub") || parts.first() == QLatin1String("Desc")))
        parts.removeFirst();
    QString name = splitWords(parts.join(QLatin1Char(' ')));
    if (name.startsWith(QLatin1String("Horas ")) || name.startsWith(QLatin1String("Med Horas ")))
        name += QLatin1Char('%');
    return code + QLatin1Char('_') + name;
}

QString quantityCaption(const QString &input)
{
    static const QHash<QString, QString> captions = {
        {"eSaldoDiasLiq", "Qtde"},         {"eSaldoDiasLiq_faltas", "Faltas"},    {"chk_50_emHoras", "H"},
        {"ePercAdInsalubridade", "%"},     {"ePercAdPericulosidade", "%"},        {"eHorasAdNoturno", "Horas"},
        {"ePercAdNoturno", "%"},           {"eDecimoTercExercicio", "Exercício"}, {"eFeriasVencidasInicial", "De"},
        {"eFeriasVencidasFinal", "a"},     {"eAvisoPrevioIndDIAS", "Dias"},       {"eAvisoPrevioPropDIAS", "Dias"},
        {"eAvisoPrevioPagarDias", "Dias"},
    };
    const QString caption = captions.value(input);
    if (!caption.isEmpty())
        return caption;
    if (input.startsWith(QLatin1String("eNumHoras")))
        return QStringLiteral("Horas");
    return input.contains(QLatin1String("avos")) ? QStringLiteral("/12 avos") : QString();
}

}  // namespace trct::ui
