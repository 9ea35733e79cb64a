#pragma once

#include "homolognet/HomolognetCase.h"
#include "homolognet/MonthItems.h"
#include "homolognet/Progress.h"

#include "termination/CaseInputs.h"
#include "termination/CaseLoader.h"
#include "termination/CaseTables.h"
#include "termination/Record.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace fixture {

// A termination case built in memory, as the case page would hold it after
// loading and completing: inputs, tables, the branch, employee, union and
// taker rows and the pay items of each month.
struct Case {
    Case();

    termination::CaseInputs inputs;
    std::unique_ptr<termination::CaseTables> tables = std::make_unique<termination::CaseTables>();
    // Rows of the payroll tables by field name (PayrollSchema's fields).
    QVariantMap branch;                                         // FILIAL
    QVariantMap employee;                                       // CADFUN
    QVariantMap taker;                                          // TOMADOR
    QVariantMap union_;                                         // SINDICAT
    QHash<QString, QVector<homolognet::MonthItem>> monthItems;  // by MesAno
    QStringList monthsAsked;                                    // MesAno of every month query, in order

    // The rows and read-only texts the writer takes, from the maps above.
    termination::Record branchRecord() const;
    termination::DisplayTexts shown() const;

    // Writes the document into memory (throws what the writer throws).
    QByteArray write(homolognet::Progress *progress = nullptr);
    // The lines of write(), without their CR LF.
    QStringList lines();

    // Binds the case for the writer; the returned object refers to the
    // members (and to `rows`/`texts`, which must outlive it).
    homolognet::HomolognetCase bind(const termination::Record &rows, const termination::DisplayTexts &texts);

    // Table rows.
    void addFerias(const QDate &begin, const QDate &end, QVariant settled = {});
    void add13(const QString &year, bool paid);
    void addMovement(const QString &motivo, const QString &date);
    void addMonth(const QString &mesAno, const QString &formacao, const QString &tipo);
    void addOtherDiscount(const QString &code, const QString &value, const QString &description,
                          const QString &incidence);
};

// A fully filled case that passes the validation: CLT methods, a CNPJ, no
// service taker, cause SJ2 with an indeterminate contract, empty tables.
Case complete();

homolognet::MonthItem official(const QString &code, const QString &value, const QString &flags = "SNN");
homolognet::MonthItem external(const QString &code, const QString &value, const QString &description,
                               const QString &incidence = "110", const QString &integration = "101");

}  // namespace fixture
