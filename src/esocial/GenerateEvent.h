#pragma once

#include "EventBuilder.h"

#include "termination/CaseLoader.h"
#include "termination/CaseValidation.h"

#include "core/Outcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace esocial {

class EventIds;
class EventSchema;
class EventSigner;

inline constexpr char kEventFileSuffix[] = "-S2299.xml";

// <folder>/<CODFUN>-S2299.xml, the name proposed for an employee's event.
QString defaultEventFileName(const QString &folder, const QString &employeeCode);

// One S-2299 to write, from a loaded case.
struct EventJob {
    const termination::CaseInputs &inputs;
    const termination::LoadedCase &loaded;  // employee, branch and the page's read-only fields
    QString companyFolder;
    QStringList kinds;  // the payroll kinds, as the TRCT gathering takes them
    EventSettings settings;
    EventIds &ids;
    const EventSigner *signer = nullptr;  // nullptr: written unsigned, for a transmitter that signs
    const EventSchema *schema = nullptr;  // set: every event is validated against it first
    QDateTime now{};                      // when the certificate must be valid
    QString fileName{};
    // The question before replacing an existing file; true for Yes. Unset: No.
    std::function<bool(const QString &question)> confirmOverwrite{};
};

// What came of an event that could be tried. A payroll that could not be
// read, a signature or a file that failed are the outcome's refusal instead,
// its findings the notes of the event composed before it failed.
enum class EventStatus {
    Written,   // the file is in place
    Invalid,   // the case validation blocks it, as it blocks "Gerar Arquivo"
    Stopped,   // a value, the certificate or the schema stops it: `refusals` say why
    Declined,  // the file exists and the answer was not Yes
};

struct EventResult {
    EventStatus status = EventStatus::Invalid;
    termination::ValidationResult validation;
    QStringList refusals;
    QStringList notes;  // what does not stop it (the pay items against the TRCT's net)
    QString fileName;   // Written: the file
};

// Validates the case, reads the termination month's entries, composes the
// event, checks the certificate against the employer, signs, validates
// against the schema when one is given, and writes through
// core::OutputFile. Nothing is written unless every step passed.
core::Outcome<EventResult> generateEvent(const EventJob &job);

}  // namespace esocial
