#pragma once

#include "core/Money.h"

#include <QString>

#include <stdexcept>

// How the values of the Homolognet file are made from the texts and numbers
// of the case. The importer compares them character by character.
namespace homolognet::forms {

// A number or money edit whose text is no number the file can take. The
// message names the control.
class NumberError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// dd/mm/yyyy as shown -> yyyymmdd. A blank or unreadable text throws
// core::DateError; the message names `field`.
QString date(const QString &shownText, const QString &field);

// Two decimals, a point, no grouping, "-" when negative: 1234.57, 0.00.
QString decimal(core::Money amount);

// Filled at the end with "0" up to `length`; a longer text stays whole.
QString padded(const QString &text, int length);

// The code at the start of a combo box text: its first n characters.
QString code(const QString &comboText, int n);

// The postal code without its first "-".
QString postal(const QString &text);

// "1" for yes, "2" for no: the layout's flag values.
QString flag(bool yes);

// A count in general form with the regional decimal separator, rounded to
// four decimals: 2, 1,5.
QString generalNumber(core::Money value);

// The value of a number or money edit from its text, read as the input check
// reads it (termination/NumberInput.h) and rounded once to `decimals` places:
// 2 for a decimal, 4 for a general number. An empty text is 0, as the edit's
// value is. A text the check refuses throws NumberError with its message,
// naming `field`.
core::Money numberValue(const QString &editText, const QString &field, int decimals);

// decimal() and generalNumber() of an edit's text, each rounded once from
// the digits typed ("0,004995" gives 0.00).
QString decimalOfEdit(const QString &editText, const QString &field);
QString generalNumberOfEdit(const QString &editText, const QString &field);

}  // namespace homolognet::forms
