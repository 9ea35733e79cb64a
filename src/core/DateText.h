#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>

namespace core {

// What an empty date edit shows.
inline constexpr char kEmptyDateMask[] = "  /  /    ";

// A date text that is not a calendar date. The message names the text (and
// the field, when the caller passes one) in Portuguese.
class DateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// dd/mm/yyyy; the null date (the payroll's "zero date", an empty field)
// formats as an empty text.
QString formatDate(const QDate &date);

// True for an empty text, blanks only, or the empty mask: the zero date.
bool isBlankDate(const QString &text);

// Reads dd/mm/yyyy strictly (two-digit day and month, four-digit year,
// slashes). A blank text gives the null date. Anything else that is not a
// real date (31/02/2023, 1/2/2023, "12/13/20") throws DateError; `field`
// names what was being read, for the message.
QDate parseDate(const QString &text, const QString &field = QString());
std::optional<QDate> tryParseDate(const QString &text);  // nullopt when parseDate would throw

// The zero date: no date at all.
inline bool isZeroDate(const QDate &date)
{
    return !date.isValid();
}

}  // namespace core
