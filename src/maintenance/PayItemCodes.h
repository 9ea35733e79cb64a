#pragma once

#include <QString>
#include <QVector>

namespace payroll {
class Table;
}

namespace maintenance {

// The Homolognet pay-item codes (TabRubricas.DB) and the TRCT lines
// (TabRubricaTRCT.DB) of a company folder, as the relationship editor
// keeps them.

// A TRCT line every base must have.
struct TrctSeed {
    const char *trct;
    const char *descricao;
    const char *desconto;  // "S" or empty
};
const QVector<TrctSeed> &trctSeeds();

// Adds to TabRubricaTRCT.DB of `folder` each seed line whose TRCT is not
// there (exact match); rows already there are left alone, even with another
// description. Returns how many were added. Throws payroll::DatabaseError.
int seedTrctCodes(const QString &folder);

// The kinds of the kind chooser, in its order.
enum class CodeKind { Oficial = 0, Externa = 1, Descontos = 2 };

// Title of the input box that asks for a new code of that kind.
QString newCodeTitle(CodeKind kind);

// The start of every message of a refused insert.
inline constexpr char kInsertError[] = "Erro ao inserir nova rubrica : \n";

// The operator's answer for a new code, checked as the insert checks it:
// an empty answer ends silently (error and code empty); else either the
// message to show or the code to add.
struct NewCodeCheck {
    QString code;
    QString error;
};
// The existing codes are read from TabRubricas.DB of `folder`.
NewCodeCheck checkNewCode(CodeKind kind, const QString &answer, const QString &folder);

// The start of every message of a refused change.
inline constexpr char kChangeError[] = "Erro ao alterar a rubrica : \n";

// The kind a stored code belongs to by its value: below 100 official,
// below 300 external, else discount.
CodeKind kindOfCode(const QString &code);

// A code changed by "Alterar" goes through the checks of a new code of the
// kind of the `stored` one; an empty code is refused. The code kept as it
// was passes.
NewCodeCheck checkChangedCode(const QString &stored, const QString &answer, const QString &folder);

// Starts the insert of a checked code into the open TabRubricas table: a
// pending row with the defaults of a new row (the six S/N flags "N", the
// six flags of non-official items "1") and, for a discount, Desconto and
// Valor "S". Nothing is written until post().
void insertNewCode(payroll::Table &rubricas, CodeKind kind, const QString &code);

// The editing panel's check boxes: caption, field, and what a ticked and an
// unticked box store.
struct FlagBox {
    const char *caption;
    const char *field;
    const char *ticked;
    const char *unticked;
};
const QVector<FlagBox> &flagBoxes();

}  // namespace maintenance
