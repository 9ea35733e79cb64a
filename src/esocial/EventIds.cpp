#include "EventIds.h"

#include <stdexcept>

namespace esocial {

EventIds::EventIds(Clock clock) : m_clock(std::move(clock)) { }

EventIds &EventIds::program()
{
    static EventIds ids;
    return ids;
}

QString EventIds::next(const QString &cnpjRoot)
{
    const QString second = m_clock().toString(QStringLiteral("yyyyMMddHHmmss"));
    int &sequence = m_sequences[second];
    if (sequence >= 99999)
        throw std::runtime_error("mais de 99999 eventos no mesmo segundo");
    ++sequence;
    return QStringLiteral("ID1") + cnpjRoot.leftJustified(14, QLatin1Char('0'), true) + second
        + QStringLiteral("%1").arg(sequence, 5, 10, QLatin1Char('0'));
}

}  // namespace esocial
