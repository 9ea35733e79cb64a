#include "EventIds.h"

#include <QThread>

#include <stdexcept>

namespace esocial {

EventIds::EventIds(Clock clock) : m_clock(std::move(clock)) { }

EventIds &EventIds::program()
{
    static EventIds ids = [] {
        EventIds fresh;
        fresh.m_waitForNewSecond = true;
        return fresh;
    }();
    return ids;
}

QString EventIds::next(const QString &cnpjRoot)
{
    const auto secondNow = [this] { return m_clock().toString(QStringLiteral("yyyyMMddHHmmss")); };
    if (m_waitForNewSecond) {
        m_waitForNewSecond = false;
        const QString started = secondNow();
        while (secondNow() == started)
            QThread::msleep(10);
    }
    const QString second = secondNow();
    int &sequence = m_sequences[second];
    if (sequence >= 99999)
        throw std::runtime_error("mais de 99999 eventos no mesmo segundo");
    ++sequence;
    return QStringLiteral("ID1") + cnpjRoot.leftJustified(14, QLatin1Char('0'), true) + second
        + QStringLiteral("%1").arg(sequence, 5, 10, QLatin1Char('0'));
}

}  // namespace esocial
