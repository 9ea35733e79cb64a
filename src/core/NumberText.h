#pragma once

#include "Money.h"

#include <QString>

#include <optional>

namespace core {

// The one reading of the text of a number or money edit: the case page's
// inputs and the employee editor read typed numbers here, so a text
// accepted where it is typed is a text the file takes.
//
// Accepted: an empty or blank text, whose value is 0 as the edit's is; a
// number as core::Money::parse reads it in the regional form ("1.234,56",
// "1234,56", "-3,5", "R$ 1.234,56", and "1234.56" with a plain point when
// there is no comma) whose value, rounded to a whole number, fits the money
// type (at most 922.337.203.685.477). Refused: exponents ("1e3"), "nan",
// "inf", a repeated decimal separator ("1,2,3"), misplaced grouping, letters,
// and anything larger.
enum class NumberReading {
    Accepted,
    NotANumber,
    OutOfRange,
};

NumberReading readNumberText(const QString &text);

// The value of an accepted text, rounded once from the digits as typed to
// `decimals` places (0 to 4), halves away from zero: "0,004995" to two places
// is 0,00. nullopt when the text is refused.
std::optional<Money> numberTextValue(const QString &text, int decimals);

// While the operator types a refused text: whether typing on may still give
// an accepted one ("-", "1.234.5"). A letter, a sign after the start, a
// second decimal separator or a value already out of range never can; the
// edits refuse such a keystroke.
bool typingMayContinue(const QString &text);

// The largest whole number an accepted text may hold, for messages.
QString largestNumberText();

}  // namespace core
