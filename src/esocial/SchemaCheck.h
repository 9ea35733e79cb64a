#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace esocial {

// The government's schema of the event (the package of evtDeslig.xsd with
// tipos.xsd and xmldsig-core-schema.xsd in one folder), read once and used
// for every event of a run. Nothing is fetched from the network.
class EventSchema {
public:
    // nullptr with `error` set when the folder lacks the schema or it
    // cannot be read.
    static std::unique_ptr<EventSchema> load(const QString &folder, QString &error);
    ~EventSchema();

    // Every rule `xml` breaks, naming the element, its line and the rule;
    // empty when valid. `unsigned_` leaves out the one missing element an
    // event carries before it is signed: its signature.
    QStringList validate(const QByteArray &xml, bool unsignedEvent = false) const;

private:
    EventSchema() = default;
    struct Parsed;
    std::unique_ptr<Parsed> m_parsed;
};

}  // namespace esocial
