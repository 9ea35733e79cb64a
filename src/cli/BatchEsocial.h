#pragma once

#include "BatchSummary.h"
#include "EventOptions.h"

#include "termination/CaseInputs.h"
#include "termination/CaseLoader.h"

namespace cli {

// The S-2299 of each complete case of a batch (lote --esocial): one
// certificate and one schema for all.
class BatchEsocial {
public:
    explicit BatchEsocial(EventOptions options) : m_options(std::move(options)) { }

    static QString fileNameOf(const QString &employeeCode);  // <CODFUN>-S2299.xml

    // Writes the employee's event into `folder`; the file joins row.files, a
    // refusal or failure joins row.findings, and the summary's column says
    // which (with what does not add up to the TRCT's net).
    void write(const termination::CaseInputs &inputs, const termination::LoadedCase &loaded,
               const QString &companyFolder, const QString &folder, bool force, BatchRow &row);

private:
    EventOptions m_options;
};

}  // namespace cli
