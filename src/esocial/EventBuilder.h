#pragma once

#include "Event.h"

#include "core/Money.h"
#include "termination/CaseInputs.h"
#include "termination/Record.h"
#include "trct/TrctGathering.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace esocial {

class EventIds;

// What the office sets once ([eSocial] of the settings) or per event.
struct EventSettings {
    int environment = 2;                                   // tpAmb: 1 production, 2 restricted test environment
    QString lotacao;                                       // codLotacao; empty: the branch's CODIGO
    QString rubricTable = QStringLiteral("1");             // ideTabRubr
    QString registrationField = QStringLiteral("CODFUN");  // the CADFUN field the admission event used as matricula
    QString receipt;  // nrRecibo of the event a rectification corrects; empty: an original event
};

// The settings of [eSocial] with their defaults for what is not set
// (environment 2, the branch's code as lotação, table "1", CODFUN).
EventSettings eventSettings(int environment, const QString &lotacao, const QString &rubricTable,
                            const QString &registrationField);

// What the payroll holds for the termination month, read as the TRCT
// gathering reads it: its entries (by pay item, with their TRCT line), the
// net of the form for the same payroll kinds and the indemnified notice
// (lines 69 and 69.1).
struct PayrollFacts {
    QVector<trct::TrctEntry> entries;
    core::Money trctNet;
    core::Money indemnifiedNotice;
};

// The TRCT's sums of the entries, as the form adds them up.
PayrollFacts payrollFacts(const QVector<trct::TrctEntry> &entries);
// Reads the entries of the employee's termination month (`terminationDate`
// dd/mm/yyyy) of `kinds`; throws payroll::DatabaseError.
PayrollFacts readPayrollFacts(const QString &companyFolder, const QString &employeeCode, const QStringList &kinds,
                              const QString &terminationDate);

// The event from the case, or why not: `refusals` name the field and the
// employee (a missing CPF, CNPJ, date or cause, a value the schema refuses);
// `notes` say what does not stop it (the pay items do not add up to the
// TRCT's net).
struct ComposedEvent {
    S2299 event;
    QStringList refusals;
    QStringList notes;
};

// "Quiravo <version>", the verProc of every event.
QString programVersion();

ComposedEvent composeEvent(const termination::CaseInputs &inputs, const termination::Record &employee,
                           const termination::Record &branch, const PayrollFacts &facts, const EventSettings &settings,
                           EventIds &ids);

}  // namespace esocial
