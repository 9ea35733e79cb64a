#pragma once

#include "core/Money.h"
#include "core/Outcome.h"
#include "termination/CaseInputs.h"
#include "termination/CaseLoader.h"
#include "termination/CaseQueries.h"
#include "termination/Record.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace core {
class Messages;
}

namespace trct {

class TrctDataSet;

inline constexpr char kKindsTitle[] = "Tipo Folha";
inline constexpr char kKindsPrompt[] = "Tipo";
inline constexpr char kDefaultKinds[] = "'F','D','I'";

// What the gathering reads: the case page as it stands and the current
// employee.
struct TrctSource {
    termination::CaseInputs inputs;
    termination::DisplayTexts shown;  // the read-only fields by control name
    termination::Record employee;     // current row of QFunc (CODFUN, DT_INIFERI, DT_FINFERI)
    QString companyFolder;
};

// One pay entry of the termination month, with its pay item's TRCT line.
struct TrctEntry {
    QString year;   // OCORRANO
    QString month;  // OCORRMES
    QString code;   // COD_TRCT01
    core::Money value;
    QString payItem;       // HCODIGO (the eSocial event lists the entries by pay item)
    QString description;   // HNOME
    core::Money quantity;  // REFER: hours, days or percentage
};

// A pay entry of the termination month that the form does not take on its
// own: its pay item names no TRCT line (no code, a code missing from
// TabRubricaTRCT.DB, or one of no line of the form).
struct UnrelatedEntry {
    QString payItem;      // HCODIGO
    QString description;  // HNOME
    QString kind;         // TIPOFOLHA
    QString trctCode;     // COD_TRCT01, possibly empty
    core::Money value;
};

// What the payroll holds for a line that only the operator fills (67, 117):
// proposed beside the line, added only when the operator accepts it.
struct OperatorProposal {
    QString field;  // 67_Rub_FeriasOutros or 117_Desc_DescContribAssit
    QString code;   // "67", "117"
    core::Money amount;
};

// The first of the three required choices that is empty, as its message;
// empty when all are made.
QString missingChoiceMessage(const termination::CaseInputs &inputs);

// The text of eSalarioLiqMesAnteriorResc with every "." removed, as box 23
// reads it in the regional form (an empty text leaves the box empty).
QString previousSalaryText(const termination::CaseInputs &inputs);

// The payroll kinds of the operator's answer: split at commas, each item
// without surrounding blanks and one pair of surrounding single quotes;
// empty items dropped. "F" and "'F'" both give F.
QStringList parseKinds(const QString &answer);

// The entries of the employee of the given kinds in the termination month
// (`terminationDate` dd/mm/yyyy as shown), ordered by year and month, whose
// pay item names a TRCT code present in TabRubricaTRCT.DB. Every value is
// bound.
termination::SqlText trctEntriesSql(const QString &employeeCode, const QStringList &kinds,
                                    const QString &terminationDate);
// Runs it over the company folder; throws payroll::DatabaseError.
QVector<TrctEntry> readTrctEntries(const QString &companyFolder, const QString &employeeCode, const QStringList &kinds,
                                   const QString &terminationDate);

// Boxes 01 to 32 from the case, in the record being started.
// The salary text must be one that previousSalaryText() reads.
void fillHeader(TrctDataSet &data, const TrctSource &source);

// Adds each entry's value into the money field of its line code; codes of no
// field and the operator's lines 67 and 117 are left out.
void addEntries(TrctDataSet &data, const QVector<TrctEntry> &entries);

// The sums of the entries of lines 67 and 117, in that order, each only when
// some entry names it.
QVector<OperatorProposal> operatorProposals(const QVector<TrctEntry> &entries);

// The entries of the employee of the given kinds in the termination month
// whose pay item leads to no line of the form, ordered by pay item and kind.
// Every value is bound.
termination::SqlText monthEntriesSql(const QString &employeeCode, const QStringList &kinds,
                                     const QString &terminationDate);
QVector<UnrelatedEntry> readUnrelatedEntries(const QString &companyFolder, const QString &employeeCode,
                                             const QStringList &kinds, const QString &terminationDate);

// "pay item description (kind): value", the way the window, the dump and the
// batch name an entry.
QString describeEntry(const UnrelatedEntry &entry);
// "linha 67: 150,00", "linha 117: 35,00".
QString describeProposal(const OperatorProposal &proposal);

// The warnings of a gathered case for a command's error output: the
// amounts of lines the form leaves to the operator that are not set on the
// form yet, and the entries of the month that lead to no line.
QStringList operatorWarnings(const TrctDataSet &data, const QVector<OperatorProposal> &proposals,
                             const QVector<UnrelatedEntry> &unrelated);

// The vacation period the TRCT window shows beside line 66.
struct VacationPeriod {
    QString start;  // eFeriasVencidasInicial
    QString end;    // eFeriasVencidasFinal
};

struct GatherResult {
    VacationPeriod vacation;              // set only when line 66 is greater than zero
    QVector<OperatorProposal> proposals;  // lines 67 and 117 as the payroll holds them, not added
    QVector<UnrelatedEntry> unrelated;    // entries of the month the form leaves out
};

// "  Termo Rescisão": the required choices, the salary, the kinds question
// (asked through `messages`), the entries, then the record started, filled
// and posted. A choice missing, a salary or kinds refused, or a query that
// failed refuse with the message and stop the gathering before the data set
// changes, so it keeps what it held.
core::Outcome<GatherResult> gatherTrct(const TrctSource &source, TrctDataSet &data, core::Messages &messages);

}  // namespace trct
