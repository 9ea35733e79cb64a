#pragma once

#include "core/Outcome.h"

#include <QString>
#include <QVector>

#include <optional>

namespace payroll {
class Table;
}

namespace maintenance {

// The relation of a payroll pay item (HISTFP) to a Homolognet code
// (HOMOLOGNET, a Codigo of TabRubricas.DB) and to a TRCT line (COD_TRCT01,
// a TRCT of TabRubricaTRCT.DB). The stored values are the codes.

// Empty when `value` may be stored in the relation field `field`
// (HOMOLOGNET or COD_TRCT01) of a pay item of `folder`: an empty text (no
// relation) or a code of the reference table. Else the message naming the
// field and the reference table.
QString relationProblem(const QString &folder, const QString &field, const QString &value);

// Sets one relation field of the current row of the open HISTFP table and
// stores the row. Throws payroll::DatabaseError (nothing written) with the
// message of relationProblem() or of the write.
void storeRelation(payroll::Table &histfp, const QString &field, const QString &value);

// Sets the relation fields given (HOMOLOGNET, COD_TRCT01) of the current
// row of the open HISTFP table, both checked before either is set, and
// stores the row; on failure the row is back to its stored values. Throws
// as storeRelation.
void storeRelations(payroll::Table &histfp, const std::optional<QString> &homolognet,
                    const std::optional<QString> &trct);

// Sets the relations of the pay item `hcodigo` of `folder`, each only when
// given; as storeRelation, refused with its message, and refused when the
// pay item is not there.
core::Outcome<core::Done> setRelations(const QString &folder, const QString &hcodigo,
                                       const std::optional<QString> &homolognet, const std::optional<QString> &trct);

// The grid's store of a row: the current row of `histfp` must still be pay
// item `hcodigo`, then as storeRelations, refused with its message. When
// another program changed the row since the table was read, nothing is
// written and the relations stay the operator's: `conflict`, with the
// message as the finding (rereading the table lets them be stored).
struct RelationsStored {
    bool conflict = false;
};
core::Outcome<RelationsStored> storeGridRelations(payroll::Table &histfp, const QString &hcodigo,
                                                  const std::optional<QString> &homolognet,
                                                  const std::optional<QString> &trct);

// The codes a relation field (HOMOLOGNET or COD_TRCT01) may hold, in the
// reference table's key order, with their descriptions: the grid's pick
// lists. Throws payroll::DatabaseError.
struct ReferenceCode {
    QString code;
    QString description;
};
QVector<ReferenceCode> referenceCodes(const QString &folder, const QString &field);

// The description of a related code, as the grid's looked-up columns show
// it; empty when the code is empty or not in the reference table.
QString homolognetDescription(const QString &folder, const QString &codigo);
QString trctDescription(const QString &folder, const QString &trct);

}  // namespace maintenance
