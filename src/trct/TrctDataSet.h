#pragma once

#include "core/MemTable.h"
#include "core/Money.h"

#include <QString>
#include <QVector>

namespace trct {

// The names under which the report engine finds the three tables.
inline constexpr char kRecordDataSet[] = "FastDSJvTermoRescisao";
inline constexpr char kEarningsDataSet[] = "fastDSJvTermoRescisao_VerbasResc";
inline constexpr char kDeductionsDataSet[] = "fastDSJvTermoRescisao_Deducoes";

inline constexpr char kTotalEarnings[] = "TotalBrutoVerbasResc";
inline constexpr char kTotalDeductions[] = "TotalBrutoDescontos";
inline constexpr char kNetAmount[] = "ValorRescisorioLiquido";
inline constexpr char kNetAmountInWords[] = "ValorRescLiquido_Extenso";

// The fields of JvTermoRescisao in order: boxes 01 to 32, the 59 earnings
// amounts, their total, the 25 deduction amounts, their total, the net
// amount and the net amount in words. The totals are calculated fields, so
// they follow every stored change at once, also while the record is edited.
const QVector<core::FieldDef> &recordFields();
bool isMoneyField(const QString &field);

// What one termination form prints: the single record JvTermoRescisao and
// the two line lists JvTermoRescisao_VerbasResc and JvTermoRescisao_Deducoes
// (Rubrica, Valor, CALC_Valor) that the form template reads. Owned by the
// main window and shared by every TRCT window opened from it.
class TrctDataSet {
public:
    TrctDataSet();

    core::MemTable &JvTermoRescisao() { return m_record; }
    const core::MemTable &JvTermoRescisao() const { return m_record; }
    core::MemTable &JvTermoRescisao_VerbasResc() { return m_earnings; }
    const core::MemTable &JvTermoRescisao_VerbasResc() const { return m_earnings; }
    core::MemTable &JvTermoRescisao_Deducoes() { return m_deductions; }
    const core::MemTable &JvTermoRescisao_Deducoes() const { return m_deductions; }

    // Empties the record table and starts its single record, every field
    // empty, in insert state until post().
    void startRecord();

    // Stores `text` in a field of the record: a text field keeps it cut to its
    // width; a money field reads it as an amount in the regional form (an
    // empty text empties the field). Returns an empty text when stored, else
    // the message for the operator naming the field; nothing changes then.
    QString setFieldText(const QString &field, const QString &text);
    void setMoney(const QString &field, core::Money amount);
    core::Money money(const QString &field) const;  // zero when empty

    // The field as an edit box bound to it shows it, and as the operator
    // edits it (money fields of the currency rule edit as a plain fixed-point
    // number).
    QString displayText(const QString &field) const;
    QString editText(const QString &field) const;
    // The field as the TRCT window shows it away from the focus: every money
    // field in one format, "1.166,67" (the display rules above are the
    // printed form's); texts as stored.
    QString screenText(const QString &field) const;

    // Empties and opens the two line lists (before each preparation).
    void emptyLists();

private:
    core::MemTable m_record;
    core::MemTable m_earnings;
    core::MemTable m_deductions;
};

// Display text of a field of any row of the three tables, for readers that
// walk rows (the report engine): the money rules of the record, CALC_Valor as
// calculated, texts as stored.
QString displayTextAt(const core::MemTable &table, int row, const QString &field);

// "1.234,50", "-35,00": how a line list (CALC_Valor) and the summarised
// table print an amount; empty for zero. A negative amount keeps its sign:
// the printed lines must add up to the printed totals, which count it.
QString listAmountText(core::Money amount);

}  // namespace trct
