#pragma once

#include "dirf/DirfInputs.h"
#include "dirf/ThirdParties.h"
#include "dirf/ValuesTable.h"

#include "core/Money.h"
#include "core/Outcome.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace core {
class MemTable;
}

namespace dirf {

// The first failing check of the declaration's inputs, as its message;
// empty when all pass. `responsible` is the chosen row, if any. Beyond the
// payroll's own checks, the values are checked as the declaration program
// checks them: CPF check digits, the receipt's form, the nature code, the
// structure identifier, the reference year following the base year and
// the special situation's date.
QString checkInputs(const DeclarationInputs &inputs, const std::optional<Responsible> &responsible);

// The checks that need no payroll data (the CLI runs them before it opens
// the base); empty when all pass.
QString checkDeclarationValues(const DeclarationInputs &inputs);

// Why the test month cannot filter the collection ("01" to "12" or empty).
QString testMonthRefusal(const QString &eftMesFiltroTeste);

// The receipt number as written: its digits.
QString receiptDigits(const QString &eNumReciboRetifica);

// The minimum taxable income of eTetoMinimo: nullopt for an empty text (no
// minimum). A text that is not a number written with a decimal comma and no
// thousands separator sets `error` to the message that refuses it.
std::optional<core::Money> parseThreshold(const QString &text, QString *error);

// The totals of one employee that the beneficiary rule reads.
struct BeneficiaryTotals {
    core::Money rendTributavel;  // R
    core::Money impostoRetido;   // W
    core::Money isentos;         // X
    core::Money soma;            // S: the seven values together
};
BeneficiaryTotals beneficiaryTotals(const core::MemTable &TmpValoresExportar, const QVector<int> &rows);
bool isBeneficiary(const BeneficiaryTotals &totals, const std::optional<core::Money> &threshold);

// One beneficiary of the file, in list order.
struct Beneficiary {
    QString cpf;
    QString nome;
    QVector<int> rows;  // its thirteen rows, month order
};

// The beneficiaries among the selected employees of the list.
QVector<Beneficiary> beneficiaries(const core::MemTable &JvFuncionarios, const core::MemTable &TmpValoresExportar,
                                   const std::optional<core::Money> &threshold);

// The monthly records under each beneficiary, in the order of the tax
// authority's layout (one table: one line changes the order). A record
// with a parent is written right after it: INFPC before RTPP, INFPA before
// RTPA. `fromYear`: the first reference year that has the record.
struct MonthlyRecord {
    const char *name;
    ValueField field;
    const char *parent = nullptr;
    int fromYear = 0;
};
const QVector<MonthlyRecord> &monthlyRecords();

// Everything the file is written from.
struct DeclarationSource {
    DeclarationInputs inputs;
    std::optional<Responsible> responsible;
    Branch branch;
    const core::MemTable *JvFuncionarios = nullptr;
    const core::MemTable *TmpValoresExportar = nullptr;
    core::Money somaTotalPSE;  // wSomaTotalPSE
    ThirdParties parties;      // alimony recipients, pension entity, health-plan operator
};

// The lines of the file, without line ends. `responsible` must be set;
// its DDDFone must be a whole number or empty (see dddRefusal).
QStringList dirfLines(const DeclarationSource &source, const QVector<Beneficiary> &beneficiaries);

// Why the responsible person's area code or phone cannot be written; empty
// when they can.
QString dddRefusal(const Responsible &responsible);

// Why the beneficiaries' alimony, private pension or health plan cannot be
// declared for want of whom they were paid to; empty when they can.
QString thirdPartyRefusal(const DeclarationSource &source, const QVector<Beneficiary> &beneficiaries);

// Why a field cannot be written as it is (a "|", a line break, a character
// outside Windows-1252), naming the field and the employee; empty when all
// can.
QString fieldRefusal(const DeclarationSource &source, const QVector<Beneficiary> &beneficiaries);

// A DIRF file that was not refused: in place (`message` set), or not
// written because a check of the inputs failed or nobody qualifies (the
// outcome's finding says which).
struct DirfWriting {
    bool nobodyQualifies = false;  // nothing written: no selected employee qualifies
    int beneficiaries = 0;         // declared in the file written
    QString message;               // the success message when written; empty when not
    bool written() const { return !message.isEmpty(); }
};

// "Gerar Arquivo" without the window: the checks, the beneficiaries, then the
// file at `targetPath` (a path of this machine), written in Windows-1252 with
// CR LF through a temporary file beside it that replaces any earlier file
// only when complete. The folder is created with its parents. The layout
// checker reads the bytes before they are written: a file it refuses is not
// written, and the message names the line and the field. A check of the
// inputs that fails, or nobody qualifying, is the outcome's finding; a
// refused or failed write is its refusal, any earlier file as it was.
core::Outcome<DirfWriting> generateDirf(const DeclarationSource &source, const QString &targetPath);

QString successMessage(const QString &path);
QString noBeneficiaryMessage();

}  // namespace dirf
