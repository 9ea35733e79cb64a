#pragma once

#include "homolognet/HomolognetCase.h"

#include "termination/CaseValidation.h"

#include "core/Outcome.h"

#include <QString>

#include <functional>

namespace homolognet {

class Progress;

inline constexpr char kOverwriteQuestion[] = "O arquivo já existe, deseja recriar?";

// A generation that was not refused: the file is in place (`message`
// set), or the validation blocked it (the outcome's findings are the
// validation's), or the operator did not answer Yes (`declined`).
struct Generation {
    termination::ValidationResult validation;  // the run made at the start
    bool declined = false;                     // the file exists and the operator did not answer Yes
    QString message;                           // the success message when written; empty when not
    bool written() const { return !message.isEmpty(); }
};

struct GenerationHooks {
    // Right after the validation has run, before its result is acted on:
    // the window writes MLog, ErrosValidacao and Btn_Gerar from it.
    std::function<void(const termination::ValidationResult &)> validated;
    // The overwrite question; true for Yes. Unset: No.
    std::function<bool(const QString &question)> confirm;
};

// "Arquivo gerado com sucesso..." with two CRs and the file name.
QString successMessage(const QString &fileName);

// "Gerar Arquivo" without the window (`fileName`: the text of eArqXml):
// empties JvCodigosRubricasExt, runs the validation again and respects it,
// refuses a `fileName` that is a folder, a device or a FIFO, asks before
// replacing an existing file, then writes the document through
// core::OutputFile: to a temporary file beside `fileName`, put in place only
// when complete. On any failure the file that was there stays as it was, no
// partial file is left behind and the generation is refused with the
// reason; no success status is shown then. The return to the employee page
// after success is the caller's.
core::Outcome<Generation> generateFile(HomolognetCase &homolognetCase, const QString &fileName, Progress &progress,
                                       const GenerationHooks &hooks);

}  // namespace homolognet
