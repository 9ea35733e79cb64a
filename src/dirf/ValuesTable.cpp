#include "dirf/ValuesTable.h"

#include "core/TextHelpers.h"

#include <array>
#include <utility>

namespace dirf {

namespace {

struct ValueNames {
    const char *field;
    const char *exportField;
};

constexpr ValueNames kNames[kValueFieldCount] = {
    {"RendTributavel", "Calc_VlrExportar_RendTrib"},
    {"PrevOficial", "Calc_VlrExportar_PrevOfic"},
    {"PrevPrivadaComFapi", "Calc_VlrExportar_PrevPriv"},
    {"Dependentes", "Calc_VlrExportar_Depend"},
    {"PensaoAlimenticia", "Calc_VlrExportar_PensaoAlim"},
    {"ImpostoRetido", "Calc_VlrExportar_ImpRet"},
    {"Isentos_IndenizaOuRescisa", "Calc_Isentos_IndenizaOuRescisa"},
    {"PSE_ValorPagoAnoTitular", "Calc_PSE_ValorPagoAnoTitular"},
    {"DescontoSimplificado", "Calc_DescontoSimplificado"},
};

// Fields before the values: Filial, Cpf, CodFun, Mes, DescMes.
constexpr int kFirstValueColumn = 5;

}  // namespace

QString valueFieldName(ValueField field)
{
    return QString::fromLatin1(kNames[field].field);
}

QString exportFieldName(ValueField field)
{
    return QString::fromLatin1(kNames[field].exportField);
}

QString GetMes(int month)
{
    static const char *const names[] = {"Janeiro",  "Fevereiro", "Março",          "Abril",    "Maio",
                                        "Junho",    "Julho",     "Agosto",         "Setembro", "Outubro",
                                        "Novembro", "Dezembro",  "Décimo Terceiro"};
    return month >= 1 && month <= 13 ? QString::fromUtf8(names[month - 1]) : QString();
}

QString FormataMes(int month)
{
    return month > 9 ? QString::number(month) : QStringLiteral("0") + QString::number(month);
}

QString exportText(core::Money value)
{
    if (value <= core::Money())
        return QString();
    const std::int64_t cents = value.roundedTo(2, core::Rounding::HalfAwayFromZero).units() / 100;
    return core::LPad(QString::number(cents), 3, QLatin1Char('0'));
}

std::unique_ptr<core::MemTable> newValuesTable(QObject *parent)
{
    QVector<core::FieldDef> fields = {
        {QStringLiteral("Filial"), core::FieldType::Integer},   {QStringLiteral("Cpf"), core::FieldType::Text, 14},
        {QStringLiteral("CodFun"), core::FieldType::Text, 6},   {QStringLiteral("Mes"), core::FieldType::Text, 2},
        {QStringLiteral("DescMes"), core::FieldType::Text, 16},
    };
    for (int f = 0; f < kValueFieldCount; ++f)
        fields.append({valueFieldName(ValueField(f)), core::FieldType::Currency});
    for (int f = 0; f < kValueFieldCount; ++f) {
        const int column = kFirstValueColumn + f;
        fields.append({exportFieldName(ValueField(f)), core::FieldType::Text, 0,
                       [column](const core::MemTable &t, int row) -> QVariant {
                           return exportText(t.valueAt(row, column).value<core::Money>());
                       }});
    }
    auto table = std::make_unique<core::MemTable>(QStringLiteral("TmpValoresExportar"), fields, parent);
    table->open();
    return table;
}

void appendEmployee(core::MemTable &t, int filial, const QString &cpf, const QString &codFun, const YearValues &year)
{
    // By position and a row at a time: thirteen thousand rows for a large
    // company, their month columns shared texts.
    static const auto monthTexts = [] {
        std::array<std::pair<QVariant, QVariant>, 13> texts;
        for (int m = 1; m <= 13; ++m)
            texts[std::size_t(m - 1)] = {QString::number(m), GetMes(m)};
        return texts;
    }();
    // Most values of most months are zero: one variant is copied for them.
    static const QVariant zero = QVariant::fromValue(core::Money());
    for (int m = 1; m <= 13; ++m) {
        // Handed to the table whole: the vector becomes its row.
        QVector<QVariant> values;
        values.reserve(kFirstValueColumn + kValueFieldCount);
        values << filial << cpf << codFun << monthTexts[std::size_t(m - 1)].first
               << monthTexts[std::size_t(m - 1)].second;
        for (int f = 0; f < kValueFieldCount; ++f) {
            const core::Money value = year[std::size_t(m - 1)][ValueField(f)];
            values << (value.isZero() ? zero : QVariant::fromValue(value));
        }
        t.appendRow(std::move(values));
    }
}

QHash<QString, QVector<int>> rowsByCpf(const core::MemTable &t)
{
    QHash<QString, QVector<int>> rows;
    const int cpfColumn = t.fieldIndex(QStringLiteral("Cpf"));
    for (int row = 0; row < t.rowCount(); ++row)
        rows[t.valueAt(row, cpfColumn).toString()].append(row);
    return rows;
}

QVector<int> rowsOf(const core::MemTable &t, const QString &cpf)
{
    QVector<int> rows;
    const int cpfColumn = t.fieldIndex(QStringLiteral("Cpf"));
    for (int row = 0; row < t.rowCount(); ++row) {
        if (t.valueAt(row, cpfColumn).toString() == cpf)
            rows.append(row);
    }
    return rows;
}

core::Money total(const core::MemTable &t, const QVector<int> &rows, ValueField field)
{
    const int column = kFirstValueColumn + field;
    core::Money sum;
    for (int row : rows)
        sum += t.valueAt(row, column).value<core::Money>();
    return sum;
}

}  // namespace dirf
