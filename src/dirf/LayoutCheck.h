#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace dirf {

// One place where a DIRF file breaks the tax authority's pipe layout.
struct LayoutFinding {
    int line = 0;    // 1-based; 0 for the file as a whole
    int field = 0;   // 1-based, the identifier being field 1; 0 for the whole record
    QString record;  // the record identifier, when the line has one
    QString message;
};

// Checks a DIRF file as the declaration program reads it, on its own
// reading of the layout (not the writer's): the code page and CR LF line
// ends; the record identifiers and their field counts for the reference
// year of the header; the fields (CPF and CNPJ check digits, dates, amounts,
// S/N flags, codes); the records' parents and order (INFPA before RTPA,
// INFPC before RTPP, a beneficiary before its monthly records, the health
// plan's PSE, OPSE and TPSE nesting); empty records and repeated
// beneficiaries. Any file will do, whoever wrote it. Empty when it passes.
QVector<LayoutFinding> checkDirfLayout(const QByteArray &bytes);

// "Linha 5 (BPFDEC), campo 3 (nome): ..." for the operator.
QString describe(const LayoutFinding &finding);

// The refusal of a file that fails: the first findings, one a line, and how
// many more there are.
QString layoutRefusal(const QVector<LayoutFinding> &findings, int shown = 10);

}  // namespace dirf
