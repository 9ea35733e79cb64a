#include "Locale.h"

#include <optional>

namespace core {

namespace {

// Set only by tests (and never from two threads): the user interface runs on one thread.
std::optional<QLocale> &pinnedLocale()
{
    static std::optional<QLocale> pinned;
    return pinned;
}

}  // namespace

QLocale regionalLocale()
{
    if (pinnedLocale())
        return *pinnedLocale();
    const QLocale system = QLocale::system();
    // A bare Linux box says C/POSIX; the operators of this program work with pt_BR.
    if (system.language() == QLocale::C)
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    return system;
}

void setRegionalLocale(const QLocale &locale)
{
    pinnedLocale() = locale;
}

QChar decimalSeparator()
{
    const QString separator = regionalLocale().decimalPoint();
    return separator.isEmpty() ? QChar(',') : separator.front();
}

QChar groupSeparator()
{
    const QString separator = regionalLocale().groupSeparator();
    return separator.isEmpty() ? QChar('.') : separator.front();
}

}  // namespace core
