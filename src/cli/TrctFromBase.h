#pragma once

#include "CaseFromBase.h"

#include "trct/TrctDataSet.h"
#include "trct/TrctGathering.h"
#include "trct/TrctPreview.h"
#include "trct/TrctSummary.h"

#include <memory>

namespace cli {

// A TRCT prepared for a command as the window prepares it: the case loaded,
// the values gathered, the operator's corrections and quantities applied and
// the lists built for the chosen layout.
struct TrctFromBase {
    std::unique_ptr<CaseFromBase> base;
    trct::TrctDataSet data;
    trct::OperatorInputs quantities;
    trct::TrctSummary summary{data};
    trct::Model model = trct::Model::Normal;
    trct::PreviewRequest request;               // the title and the amount in words, as stored
    QVector<trct::OperatorProposal> proposals;  // lines 67 and 117 as the payroll holds them
    QVector<trct::UnrelatedEntry> unrelated;    // entries of the month the form leaves out
};

// The layout given to --OPTION, read as the window names its items
// (trct::modelFromText); anything else is a UsageError naming the option.
trct::Model modelOption(const QString &option, const QString &text);

// Reads the case options (see loadCaseFromBase) and --kinds, --set CAMPO=VALOR,
// --qty CONTROLE=VALOR, --model 1|2 and --title (the default title when
// absent), and prepares the form as "  Visualizar" does: refused when the
// loading or the gathering refused. Bad options, fields, amounts or
// quantities are UsageErrors.
core::Outcome<std::unique_ptr<TrctFromBase>> prepareTrctFromBase(Args &reader, Io &io);

}  // namespace cli
