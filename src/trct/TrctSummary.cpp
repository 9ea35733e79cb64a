#include "TrctSummary.h"

#include "TrctDataSet.h"
#include "TrctLines.h"

#include <stdexcept>

namespace trct {

namespace {

using core::FieldType;
using core::Money;

constexpr int kEarningsListRows = 33;
constexpr int kDeductionsListRows = 15;
constexpr int kListColumns = 3;

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

}  // namespace

const QStringList &OperatorInputs::names()
{
    static const QStringList all = {
        "eSaldoDiasLiq",          "eSaldoDiasLiq_faltas", "ePercAdInsalubridade", "ePercAdPericulosidade",
        "eHorasAdNoturno",        "ePercAdNoturno",       "eNumHoras50Perc",      "eNumHoras70Perc",
        "eNumHoras100Perc",       "eNumHoras50MedPerc",   "eNumHoras70MedPerc",   "eNumHoras100MedPerc",
        "e13Prop_1_12_avos",      "eDecimoTercExercicio", "eDecimoTerc1_12_avos", "eFeriasProp_1_12_avos",
        "eFeriasVencidasInicial", "eFeriasVencidasFinal", "eAvisoPrevioIndDIAS",  "eAvisoPrevioPropDIAS",
        "eAvisoPrevioPagarDias",
    };
    return all;
}

bool OperatorInputs::isInput(const QString &name)
{
    return name == QLatin1String(kHoursBox) || names().contains(name);
}

QString OperatorInputs::text(const QString &name) const
{
    if (!names().contains(name))
        throw std::logic_error("unknown TRCT quantity input: " + name.toStdString());
    return m_texts.value(name);
}

void OperatorInputs::setText(const QString &name, const QString &text)
{
    if (!names().contains(name))
        throw std::logic_error("unknown TRCT quantity input: " + name.toStdString());
    m_texts.insert(name, text);
}

QString OperatorInputs::quantity(const QString &name) const
{
    if (name == QLatin1String(kHoursBox))
        return m_inHours ? QStringLiteral("horas") : QStringLiteral("dias");
    return text(name);
}

QString OperatorInputs::applyAssignment(const QString &assignment)
{
    const int equals = assignment.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? assignment : assignment.left(equals);
    const QString value = equals < 0 ? QString() : assignment.mid(equals + 1);
    if (equals < 0)
        return QStringLiteral("Informe a quantidade como NOME=VALOR: %1").arg(assignment);
    if (!isInput(name))
        return QStringLiteral("Quantidade desconhecida: %1 (as quantidades são: %2, %3).")
            .arg(name, names().join(QStringLiteral(", ")), QLatin1String(kHoursBox));
    if (name == QLatin1String(kHoursBox)) {
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            return QStringLiteral("%1 aceita 0 (dias) ou 1 (horas), não \"%2\".").arg(name, value);
        m_inHours = value == QLatin1String("1");
        return QString();
    }
    m_texts.insert(name, value);
    return QString();
}

std::optional<Model> modelFromText(const QString &text)
{
    const QString t = text.simplified().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("normal") || t == QLatin1String("1 - normal"))
        return Model::Normal;
    if (t == QLatin1String("2") || t == QLatin1String("resumido") || t == QLatin1String("2 - resumido"))
        return Model::Resumido;
    return std::nullopt;
}

QString modelChoices()
{
    return QStringLiteral("1 (Normal) ou 2 (Resumido)");
}

int fillersAfter(int count)
{
    if (count < 1 || count > 36)
        return 0;
    if (count % 3 == 1)
        return 1;
    return count % 3 == 0 ? 2 : 0;
}

TrctSummary::TrctSummary(TrctDataSet &data)
    : m_data(data), m_table(QStringLiteral("JvVerbasResc_Resumido"),
                            {{QStringLiteral("Tipo"), FieldType::Text, 20},
                             {QStringLiteral("Rubrica"), FieldType::Text, 60},
                             // Wide enough for every digit of a large amount: a
                             // form that drops the last cent is one nobody signs.
                             {QStringLiteral("Valor"), FieldType::Text, 24}})
{
    m_table.open();
}

void TrctSummary::InsereVerbaRescisoria(const QString &Rubrica, Money Valor)
{
    core::MemTable &list = m_data.JvTermoRescisao_VerbasResc();
    list.append();
    list.setValue(QStringLiteral("Rubrica"), Rubrica);
    list.setValue(QStringLiteral("Valor"), QVariant::fromValue(Valor));
    list.post();
}

void TrctSummary::InsereDeducao(const QString &Rubrica, Money Valor)
{
    core::MemTable &list = m_data.JvTermoRescisao_Deducoes();
    list.append();
    list.setValue(QStringLiteral("Rubrica"), Rubrica);
    list.setValue(QStringLiteral("Valor"), QVariant::fromValue(Valor));
    list.post();
}

void TrctSummary::AddValorResumido(const QString &Tipo, const QString &Rubrica, Money Valor, bool Obrigatorio,
                                   bool Omitir)
{
    if (Valor.isZero() && !Rubrica.isEmpty() && m_model == Model::Resumido)
        return;
    if (!Rubrica.isEmpty()) {
        // A negative amount is printed too: the totals count it.
        const bool mandatory = Obrigatorio || !Valor.isZero();
        if (Tipo == utf8(kGroupEarnings)) {
            ++iVerbasQTD;
            if (mandatory && !Omitir)
                InsereVerbaRescisoria(Rubrica, Valor);
        } else if (Tipo == utf8(kGroupDeductions)) {
            ++iDescQTD;
            if (mandatory && !Omitir)
                InsereDeducao(Rubrica, Valor);
        }
    }
    m_table.append();
    m_table.setValue(QStringLiteral("Tipo"), Tipo);
    m_table.setValue(QStringLiteral("Rubrica"), Rubrica);
    const QString amount = listAmountText(Valor);
    if (!amount.isEmpty())
        m_table.setValue(QStringLiteral("Valor"), amount);
    m_table.post();
}

void TrctSummary::addFillers(const QString &group, int count)
{
    for (int i = 0; i < count; ++i)
        AddValorResumido(group, QString(), Money(), false, true);
}

void TrctSummary::addLines(const QString &group, bool earnings, const OperatorInputs &inputs)
{
    const auto quantity = [&inputs](const QString &name) { return inputs.quantity(name); };
    for (const TrctLine &line : earnings ? earningsLines() : deductionLines())
        AddValorResumido(group, printedNameOf(line, quantity), m_data.money(QString::fromLatin1(line.field)),
                         line.kind == LineKind::Mandatory, line.kind == LineKind::Omitted);
}

void TrctSummary::PreparaTabValoresResumido(const OperatorInputs &inputs, Model model)
{
    m_model = model;
    m_table.close();
    m_table.open();
    iVerbasQTD = 0;
    iDescQTD = 0;

    const QString earnings = utf8(kGroupEarnings);
    addLines(earnings, true, inputs);
    addFillers(earnings, fillersAfter(iVerbasQTD));
    AddValorResumido(earnings, utf8(kTotalEarningsLine), m_data.money(QString::fromLatin1(kTotalEarnings)), false,
                     true);
    // The template lays the list out three to a row: a full last row keeps
    // the frames of its empty cells.
    while (m_data.JvTermoRescisao_VerbasResc().rowCount() < kEarningsListRows
           || m_data.JvTermoRescisao_VerbasResc().rowCount() % kListColumns != 0)
        InsereVerbaRescisoria(QString(), Money());

    const QString deductions = utf8(kGroupDeductions);
    addLines(deductions, false, inputs);
    addFillers(deductions, fillersAfter(iDescQTD));
    AddValorResumido(deductions, utf8(kTotalDeductionsLine), m_data.money(QString::fromLatin1(kTotalDeductions)), false,
                     true);
    for (int i = 0; i < 2; ++i)
        AddValorResumido(deductions, QString(), Money(), false, false);
    AddValorResumido(deductions, utf8(kNetAmountLine), m_data.money(QString::fromLatin1(kNetAmount)), false, true);
    while (m_data.JvTermoRescisao_Deducoes().rowCount() < kDeductionsListRows
           || m_data.JvTermoRescisao_Deducoes().rowCount() % kListColumns != 0)
        InsereDeducao(QString(), Money());
}

void TrctSummary::prepare(const OperatorInputs &inputs, Model model)
{
    m_data.emptyLists();
    PreparaTabValoresResumido(inputs, model);
}

}  // namespace trct
