#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

namespace esocial {

// The Id of each event: "ID", inscription type 1, the CNPJ root completed
// with zeros on the right to 14 digits, the moment of generation
// AAAAMMDDHHMMSS and a 5-digit sequence that makes it unique within that
// second. One source serves a whole batch.
class EventIds {
public:
    using Clock = std::function<QDateTime()>;
    explicit EventIds(Clock clock = &QDateTime::currentDateTime);

    // Throws std::runtime_error when a second holds more than 99999 events.
    QString next(const QString &cnpjRoot);

    // The one source of the program: the window, every command and every
    // batch take their Ids here, so two events made in one second never
    // share one. Before its first Id it waits for the clock to turn to a
    // new second, so that a program run right after another (a script
    // calling s2299 employee after employee) never repeats its Ids.
    static EventIds &program();

private:
    Clock m_clock;
    bool m_waitForNewSecond = false;
    // The last sequence of every second used: a clock set back never repeats an Id.
    QHash<QString, int> m_sequences;
};

}  // namespace esocial
