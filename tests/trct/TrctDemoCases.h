#pragma once

#include "trct/TrctDataSet.h"
#include "trct/TrctSummary.h"

#include <QString>

#include <memory>

// Filled TRCT forms for the layout tests: an ordinary one, one with every
// line filled, one whose deductions exceed its earnings, a debt adjusted on
// line 99 (the payroll's 010012) with a reversed prize, amounts of ten million and more, and the
// ordinary one without a notice date (the date box holding only its mask),
// and the ordinary one with 13 optional earnings more (40 earnings rows on
// "1 - Normal").
enum class DemoCase { Ordinary, ManyLines, Debt, DebtWithLine99, HugeAmounts, EmptyDates, FortyEarningsRows };

struct DemoTrct {
    trct::TrctDataSet data;
    trct::OperatorInputs inputs;
    std::unique_ptr<trct::TrctSummary> summary;

    // Fills the record, stores the amount in words as the preview does, and
    // prepares the lists for `model`.
    DemoTrct(DemoCase kind, trct::Model model);
    // The ordinary identification with `lines` lines filled, taken in turn
    // from the earnings and the deductions (earnings only once the 25
    // deductions are used up).
    DemoTrct(int lines, trct::Model model);

private:
    void fillIdentity();
    void finish(trct::Model model);
};
