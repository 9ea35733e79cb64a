#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace trct {

// Whether a line enters the line lists that the form template prints.
enum class LineKind {
    Mandatory,  // even when its amount is zero
    Optional,   // only when its amount is greater than zero
    Omitted,    // never (the totals, read from the record by the template)
};

// One money line of the TRCT: the record field that holds its amount and the
// name printed beside it. In the name, "{control}" stands for the text the
// operator typed in that quantity input of the TRCT window.
struct TrctLine {
    const char *field;
    const char *printedName;
    LineKind kind;
};

// The 59 earnings lines (50 to 99) and the 25 deduction lines (100 to 118),
// in the order of the official form and of the record's fields.
const QVector<TrctLine> &earningsLines();
const QVector<TrctLine> &deductionLines();

// The TRCT line code a money field holds, read from the head of its name:
// "56_1_Rub_Horas70" is "56.1", "104_1_DescMultaArt487_2Clt" is "104.1",
// "51_Rub_Comissoes" is "51". Empty for a field whose name starts with no
// number.
QString lineCodeOf(const QString &field);

// The printed name of `line` with each "{control}" replaced by
// `quantity(control)`, in one pass: what the operator typed is inserted as it
// stands, braces included.
QString printedNameOf(const TrctLine &line, const std::function<QString(const QString &)> &quantity);

// The quantity inputs a line's printed name reads, in order ("{control}").
QStringList quantityInputsOf(const TrctLine &line);

// How a money field of the record shows as text.
enum class MoneyDisplay {
    Fixed00,   // "0.00": the three totals
    Currency,  // regional currency while shown, fixed point while edited
    General,   // general number: no grouping, no trailing zeros
};
MoneyDisplay moneyDisplayOf(const QString &field);

}  // namespace trct
