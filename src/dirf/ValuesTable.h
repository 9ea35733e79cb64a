#pragma once

#include "core/MemTable.h"
#include "core/Money.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <array>
#include <memory>

namespace dirf {

// The monthly values the declaration carries, in the order of the
// temporary values table's fields.
enum ValueField {
    RendTributavel,
    PrevOficial,
    PrevPrivadaComFapi,
    Dependentes,
    PensaoAlimenticia,
    ImpostoRetido,
    Isentos_IndenizaOuRescisa,
    PSE_ValorPagoAnoTitular,
    DescontoSimplificado,
    kValueFieldCount
};

QString valueFieldName(ValueField field);
QString exportFieldName(ValueField field);  // Calc_VlrExportar_RendTrib, ...

// One month row's values while they are summed.
struct MonthValues {
    std::array<core::Money, kValueFieldCount> values{};
    core::Money &operator[](ValueField f) { return values[std::size_t(f)]; }
    core::Money operator[](ValueField f) const { return values[std::size_t(f)]; }
};

// January to December, then the 13th salary (index 12).
using YearValues = std::array<MonthValues, 13>;

// "Janeiro" ... "Dezembro", "Décimo Terceiro" for 13; empty otherwise.
QString GetMes(int month);
// "01" to "09", larger numbers as they are.
QString FormataMes(int month);

// The amount in cents, digits only, as the file carries it: 1234.56 gives
// "123456", 0.07 gives "007" (the zero before the decimal separator stays);
// zero and negative amounts give an empty text. Rounded to cents, halves
// away from zero.
QString exportText(core::Money value);

// The temporary values table TmpValoresExportar: thirteen rows per
// employee in month order, with the calculated export texts. It lives in
// memory; nothing outside the DIRF window reads it.
std::unique_ptr<core::MemTable> newValuesTable(QObject *parent = nullptr);

// Appends an employee's thirteen rows.
void appendEmployee(core::MemTable &TmpValoresExportar, int filial, const QString &cpf, const QString &codFun,
                    const YearValues &year);

// The rows of each CPF, in table order (month order).
QHash<QString, QVector<int>> rowsByCpf(const core::MemTable &TmpValoresExportar);
// The rows of one CPF (the per-employee restriction).
QVector<int> rowsOf(const core::MemTable &TmpValoresExportar, const QString &cpf);
core::Money total(const core::MemTable &TmpValoresExportar, const QVector<int> &rows, ValueField field);

}  // namespace dirf
