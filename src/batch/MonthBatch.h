#pragma once

// The month batch: every employee dismissed in a month, in code order, put
// through the same jobs as the case page (the case loaded and validated,
// the Homolognet file written, the TRCT gathered and, when asked, written
// as PDF, the eSocial event written) with one summary row each. The window
// and the command line share it; the caller chooses the base, checks the
// output folder and writes the summary.

#include "BatchSummary.h"

#include "esocial/EventBuilder.h"
#include "shell/Session.h"
#include "trct/TrctPreview.h"

#include "core/Outcome.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace esocial {
class EventSigner;
class EventSchema;
}  // namespace esocial

namespace batch {

struct Dismissal {
    QString code;
    QString name;
    QString date;  // dd/mm/yyyy
    QString cause;
};

// The employees of the session's base dismissed in `month` (MM/yyyy), in
// code order; refused when the register cannot be read. Moves QFunc.
core::Outcome<QVector<Dismissal>> dismissalsOf(shell::Session &session, const QString &month);

// Why an input NOME=VALOR cannot be given to a whole batch (the loading
// computes it for each employee, or it is the file name), or why it is not
// a valid input; empty when it can.
QString batchInputProblem(const QString &assignment);

// How the events are made (lote --esocial): the settings, the certificate
// that signs (none: unsigned) and the schema checked first (none: not).
struct BatchEvents {
    esocial::EventSettings settings;
    const esocial::EventSigner *signer = nullptr;
    const esocial::EventSchema *schema = nullptr;
};

// How the TRCT is written (lote --trct): its layout and what draws it
// (trct::writeTrctPdf, which the batch does not link).
struct BatchTrct {
    trct::Model model = trct::Model::Normal;
    trct::PdfWriter writePdf;
};

struct BatchRequest {
    QString outputFolder;   // existing, absolute
    QStringList overrides;  // NOME=VALOR for every case, each passing batchInputProblem
    bool replace = false;   // existing files are replaced
    bool acceptLoadErrors = false;
    std::optional<BatchTrct> trct;      // when the TRCT is written as PDF
    std::optional<BatchEvents> events;  // when the eSocial events are written
};

// The names of the files the batch would write for `dismissals` that are
// already in the output folder, the summary's included.
QStringList existingOutputs(const BatchRequest &request, const QVector<Dismissal> &dismissals);

// What the batch tells as it goes: each employee's row when done, and
// warnings about a case (amounts the TRCT leaves to the operator).
struct BatchProgress {
    std::function<void(int index, int total, const BatchRow &row, bool complete)> employeeDone;
    std::function<void(const QString &employeeCode, const QString &warning)> warning;
};

struct BatchResult {
    QVector<BatchRow> rows;
    int complete = 0;  // rows with every file written and no finding
};

// Runs the batch over `dismissals` on the session's base. A case the
// loading refuses is a row with its reason, not the end of the batch. The
// outcome's findings name each employee left incomplete, with the row's
// findings.
core::Outcome<BatchResult> runMonthBatch(shell::Session &session, const BatchRequest &request,
                                         const QVector<Dismissal> &dismissals, const BatchProgress &progress);

// The summary file's name in the output folder.
inline constexpr char kSummaryFile[] = "resumo.csv";

}  // namespace batch
