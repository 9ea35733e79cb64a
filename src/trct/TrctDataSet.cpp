#include "TrctDataSet.h"

#include "TrctLines.h"

#include "termination/NumberInput.h"

#include <QSet>

namespace trct {

namespace {

using core::FieldDef;
using core::FieldType;
using core::MemTable;
using core::Money;

constexpr int kDecimals = 4;  // amounts are kept to 1/10000
// Every digit of the largest amount the form takes ("-999.999.999.999,99").
constexpr int kListAmountWidth = 24;

FieldDef text(const char *name, int size)
{
    return {QString::fromLatin1(name), FieldType::Text, size};
}

FieldDef money(const char *name)
{
    return {QString::fromLatin1(name), FieldType::Currency};
}

// The stored sum of `lines` on `row`, exact; an empty field counts as zero.
Money sumOf(const MemTable &table, int row, const QVector<TrctLine> &lines)
{
    Money sum;
    for (const TrctLine &line : lines) {
        const QVariant value = table.valueAt(row, QString::fromLatin1(line.field));
        if (!value.isNull())
            sum += value.value<Money>();
    }
    return sum;
}

QVariant totalEarnings(const MemTable &table, int row)
{
    return QVariant::fromValue(sumOf(table, row, earningsLines()));
}

QVariant totalDeductions(const MemTable &table, int row)
{
    return QVariant::fromValue(sumOf(table, row, deductionLines()));
}

QVariant netAmount(const MemTable &table, int row)
{
    return QVariant::fromValue(sumOf(table, row, earningsLines()) - sumOf(table, row, deductionLines()));
}

QVector<FieldDef> buildRecordFields()
{
    QVector<FieldDef> fields = {
        text("01_Empregador_CnpjCei", 14),
        text("02_EmpregadorNome", 100),
        text("03_EmpregadorEndereco", 100),
        text("04_EmpregadorBairro", 20),
        text("05_EmpregadorMunicipio", 40),
        text("06_EmpregadorUF", 2),
        text("07_EmpregadorCep", 9),
        text("08_EmpregadorCNAE", 10),
        text("09_EmpregadorCnpjObra", 14),
        text("10_EmpregadoPisPasep", 14),
        text("11_EmpregadoNome", 60),
        text("12_EmpregadoEndereco", 100),
        text("13_EmpregadoBairro", 40),
        text("14_EmpregadoMunicipio", 40),
        text("15_EmpregadoUF", 2),
        text("16_EmpregadoCep", 9),
        text("17_EmpregadoNumCarteiraTrab", 20),
        text("18_EmpregadoCpf", 11),
        text("19_EmpregadoDataNasc", 10),
        text("20_EmpregadoNomeMae", 60),
        text("21_EmpregadoTipoContrato", 75),
        text("22_EmpregadoCausaAfastamento", 100),
        money("23_EmpregadoSalarioMesAntAfast"),
        text("24_EmpregadoDataAdmissao", 10),
        text("25_EmpregadoDataAvisoPrev", 10),
        text("26_EmpregadoDataAfast", 10),
        text("27_EmpregadoCodAfast", 30),
        text("DescCodAfastamento", 60),
        text("28_EmpregadoPerPensAlimentTRCT", 10),
        text("29_EmpregadoPerPensAlimentFGTS", 10),
        text("30_EmpregadoCatTrab", 20),
        text("DescCategoriaTrab", 60),
        text("31_EmpregadoCodSindical", 20),
        // The union's CNPJ and whole name: a box the form prints whole.
        text("32_EmpregadoCNPJeNomeEntSind", 160),
    };
    for (const TrctLine &line : earningsLines())
        fields.append(money(line.field));
    fields.append({QString::fromLatin1(kTotalEarnings), FieldType::Currency, 0, totalEarnings});
    for (const TrctLine &line : deductionLines())
        fields.append(money(line.field));
    fields.append({QString::fromLatin1(kTotalDeductions), FieldType::Currency, 0, totalDeductions});
    fields.append({QString::fromLatin1(kNetAmount), FieldType::Currency, 0, netAmount});
    fields.append(text(kNetAmountInWords, 200));
    return fields;
}

QVariant calcValor(const MemTable &table, int row)
{
    const QVariant value = table.valueAt(row, QStringLiteral("Valor"));
    const QString shown = listAmountText(value.isNull() ? Money() : value.value<Money>()).left(kListAmountWidth);
    return shown.isEmpty() ? QVariant() : QVariant(shown);
}

QVector<FieldDef> listFields()
{
    return {text("Rubrica", 60),
            money("Valor"),
            {QStringLiteral("CALC_Valor"), FieldType::Text, kListAmountWidth, calcValor}};
}

QString moneyText(const QVariant &value, const QString &field, bool editing)
{
    if (value.isNull())
        return QString();
    const Money amount = value.value<Money>();
    switch (moneyDisplayOf(field)) {
    case MoneyDisplay::Fixed00: return amount.format00();
    case MoneyDisplay::Currency: return editing ? amount.format00() : amount.formatCurrency();
    case MoneyDisplay::General: return amount.formatGeneral();
    }
    return QString();
}

}  // namespace

const QVector<core::FieldDef> &recordFields()
{
    static const QVector<core::FieldDef> fields = buildRecordFields();
    return fields;
}

bool isMoneyField(const QString &field)
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const core::FieldDef &f : recordFields())
            if (f.type == FieldType::Currency)
                set.insert(f.name);
        return set;
    }();
    return names.contains(field);
}

TrctDataSet::TrctDataSet()
    : m_record(QStringLiteral("JvTermoRescisao"), recordFields()),
      m_earnings(QStringLiteral("JvTermoRescisao_VerbasResc"), listFields()),
      m_deductions(QStringLiteral("JvTermoRescisao_Deducoes"), listFields())
{
    m_record.open();
    m_deductions.open();  // the earnings list stays closed until first prepared
}

void TrctDataSet::startRecord()
{
    m_record.close();
    m_record.open();
    m_record.append();
}

QString TrctDataSet::setFieldText(const QString &field, const QString &text)
{
    const core::FieldDef &def = m_record.field(field);
    if (def.calc)
        return QStringLiteral("O campo %1 é calculado e não pode ser alterado.").arg(def.name);
    if (def.type != FieldType::Currency) {
        m_record.setValue(def.name, text);
        return QString();
    }
    if (text.trimmed().isEmpty()) {
        m_record.clearValue(def.name);
        return QString();
    }
    const std::optional<Money> amount = termination::numberTextValue(text, kDecimals);
    if (!amount)
        return termination::numberTextProblem(def.name, text, true);
    m_record.setValue(def.name, QVariant::fromValue(*amount));
    return QString();
}

void TrctDataSet::setMoney(const QString &field, core::Money amount)
{
    m_record.setValue(field, QVariant::fromValue(amount));
}

core::Money TrctDataSet::money(const QString &field) const
{
    return m_record.money(field);
}

QString TrctDataSet::displayText(const QString &field) const
{
    return displayTextAt(m_record, m_record.currentRow(), field);
}

QString TrctDataSet::editText(const QString &field) const
{
    if (!isMoneyField(field))
        return m_record.text(field);
    return moneyText(m_record.value(field), m_record.field(field).name, true);
}

QString TrctDataSet::screenText(const QString &field) const
{
    if (!isMoneyField(field))
        return m_record.text(field);
    const QVariant value = m_record.value(field);
    return value.isNull() ? QString() : value.value<Money>().formatGrouped2();
}

void TrctDataSet::emptyLists()
{
    for (MemTable *list : {&m_earnings, &m_deductions}) {
        list->close();
        list->open();
    }
}

QString displayTextAt(const core::MemTable &table, int row, const QString &field)
{
    if (row < 0)
        return QString();
    const QVariant value = table.valueAt(row, field);
    const core::FieldDef &def = table.field(field);
    if (def.type == FieldType::Currency)
        return moneyText(value, def.name, false);
    return value.toString();
}

QString listAmountText(core::Money amount)
{
    return amount.isZero() ? QString() : amount.formatGrouped2();
}

}  // namespace trct
