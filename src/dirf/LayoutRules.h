#pragma once

// The DIRF layout as the checker reads it: the records, their fields and
// where each may stand. Used by the layout checker only; the writer keeps
// its own account of the layout, so that one checks the other.

#include <QDate>
#include <QString>
#include <QVector>

namespace dirf::layout {

enum class Kind {
    Text,
    Year,
    Flag,
    Cpf,
    Cnpj,
    Date,
    Amount,
    Code4,
    Extension,
    Ddd,
    Phone,
    Nature,
    Structure,
    Receipt,
    Ans,
    Relation
};

struct FieldRule {
    const char *name;
    Kind kind;
    bool required;
    int maxLength = 0;  // texts only
};

// Where a record may stand in the file.
enum class Place {
    None,
    Header,
    Responsible,
    Declarant,
    Code,
    Beneficiary,
    Value,
    PseHead,
    PseOperator,
    PseHolder,
    PseDependant,
    End
};

struct RecordRule {
    const char *id;
    Place place;
    int rank;  // order under a beneficiary; records of one rank may come in any order
    QVector<FieldRule> fields;
    int fromYear = 0;  // the first reference year that has the record
};

inline constexpr int kFirstRank = 0;

// The rule of a record identifier; null for one the layout does not have.
const RecordRule *ruleFor(const QString &id);
// The structure identifier published for a reference year; empty when unknown.
QString knownStructure(int referenceYear);
// AAAAMMDD as a date; null when it is not one.
QDate compactDate(const QString &text);
// What is wrong with a filled field; empty when it is right.
QString fieldProblem(const FieldRule &rule, const QString &value);
// Whether a record of `current` may follow one of `previous`, and what the
// layout asks of its place.
bool mayFollow(Place previous, Place current);
QString whatMayPrecede(Place place);

}  // namespace dirf::layout
