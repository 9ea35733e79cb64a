#pragma once

#include <QLocale>

namespace core {

// The regional settings of the operator: the system locale, or pt_BR when
// the system says C/POSIX (a bare Linux box). Tests pin pt_BR with
// setRegionalLocale.
QLocale regionalLocale();
void setRegionalLocale(const QLocale &locale);
QChar decimalSeparator();  // ',' in pt_BR
QChar groupSeparator();    // '.' in pt_BR

}  // namespace core
