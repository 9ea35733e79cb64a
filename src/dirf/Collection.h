#pragma once

#include "dirf/ValuesTable.h"

#include "core/Money.h"
#include "core/Outcome.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

namespace core {
class MemTable;
}

namespace dirf {

// One pay entry as the collection reads it, with what its pay item says:
// G the group (empty when none), T the payroll kind, F1/F2 the texts of
// HFLAGIRRF/HPRODESC (empty when the pay item is unknown or the flag empty).
struct PayEntry {
    QString ano;        // OCORRANO
    QString mes;        // OCORRMES
    QString tipo;       // TIPOFOLHA (T)
    QString hcodigo;    // HCODIGO
    QString codfun;     // CODFUN
    core::Money valor;  // VALOR (V)
    QString grupo;      // G
    QString f1;         // HFLAGIRRF
    QString f2;         // HPRODESC
};

struct RuleOptions {
    bool regimeDeCaixa = false;  // chkRegimedeCaixa
    bool planoSaude = false;     // chkDeclarantePlanoPrivSaudeAsstSaude
};

// Whether a registration counts as dismissed for the base year: it has a
// termination date in that year or before it. A person's registrations
// are judged each by its own date.
bool dismissedIn(const QDate &termination, int baseYear);

// The month row an entry goes to: 13 for the groups of the 13th salary and
// for a 13th-salary pay item of kinds F and D; else OCORRMES as a number.
// 0 when that is no month from 1 to 12.
int targetMonth(const PayEntry &entry);

// Adds one entry to the row of month `month` (GravaTmp); the health-plan
// amount also goes to `somaTotalPSE`.
void GravaTmp(MonthValues &row, int month, const PayEntry &entry, bool dismissed, const RuleOptions &options,
              core::Money &somaTotalPSE);

// The payroll's pay items and groups as the collection needs them.
class PayItemLookup {
public:
    // Reads FIXAOCOR and HISTFP of the folder. Throws payroll::DatabaseError.
    static PayItemLookup read(const QString &companyFolder);

    // The group of a pay item: the first FCODIGO in the order of the index
    // id_FHist, which is FHISTORICO and then the table's key (FCODIGO), so
    // the smallest group code the item belongs to.
    QString groupOf(const QString &hcodigo) const { return m_groups.value(hcodigo); }
    // H014: the pay item of group 014 (the first row of the query).
    const QString &h014() const { return m_h014; }
    void describe(PayEntry &entry) const;  // fills grupo, f1, f2

    QHash<QString, QString> m_groups;                     // HCODIGO -> FCODIGO
    QHash<QString, std::pair<QString, QString>> m_flags;  // HCODIGO -> (HFLAGIRRF, HPRODESC)
    QString m_h014;
};

// What the collection shows while it runs (LStatus, Pb1, Pb2).
class CollectionProgress {
public:
    virtual ~CollectionProgress() = default;
    virtual void status(const QString &text) { (void)text; }
    virtual void startEmployees(int maximum) { (void)maximum; }  // Pb1 from 0; Pb2 to 0, visible
    virtual void stepEmployee() { }
    virtual void startEntries(int maximum) { (void)maximum; }  // Pb2 from 0
    virtual void stepEntries(int count) { (void)count; }
    virtual void finish() { }  // both bars to 0, Pb2 hidden
};

struct CollectionInputs {
    QString companyFolder;
    int filial = 0;  // CODIGO of the branch, as a number
    int anoBase = 0;
    QString mesFiltroTeste;  // eftMesFiltroTeste, as typed
    RuleOptions options;
};

// An entry left out of the declaration: one that has no month row and that
// no rule moves to month 13, or one of tax withheld that no rule declares.
struct LeftOutEntry {
    enum Reason { NoMonth, TaxNotDeclared };
    QString codfun;
    QString nome;
    QString ano;
    QString mes;
    QString hcodigo;
    core::Money valor;
    Reason reason = NoMonth;
};

struct CollectionResult {
    core::Money somaTotalPSE;  // wSomaTotalPSE
    QVector<LeftOutEntry> leftOut;
    int employees = 0;  // selected employees collected
};

// "Obter dados": empties TmpValoresExportar and fills thirteen rows per
// selected employee of JvFuncionarios, in list order. Values are bound into
// the queries. A table that cannot be read refuses with the payroll's
// message, which names it; the rows of the employees done before stay.
core::Outcome<CollectionResult> collect(const CollectionInputs &inputs, const core::MemTable &JvFuncionarios,
                                        core::MemTable &TmpValoresExportar, CollectionProgress &progress);

// The closing message after a collection with rows.
QString collectedMessage();
// The message listing the entries left out; empty when there are none.
QString leftOutMessage(const QVector<LeftOutEntry> &leftOut);

}  // namespace dirf
