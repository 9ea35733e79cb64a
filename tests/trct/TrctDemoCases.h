#pragma once

#include "trct/TrctDataSet.h"
#include "trct/TrctSummary.h"

#include <QString>

#include <memory>

// Three filled TRCT forms for the layout tests: an ordinary one, one with
// enough lines to need a second page in "2 - Resumido", and one whose
// deductions exceed its earnings.
enum class DemoCase { Ordinary, ManyLines, Debt };

struct DemoTrct {
    trct::TrctDataSet data;
    trct::OperatorInputs inputs;
    std::unique_ptr<trct::TrctSummary> summary;

    // Fills the record, stores the amount in words as the preview does, and
    // prepares the lists for `model`.
    DemoTrct(DemoCase kind, trct::Model model);
};
