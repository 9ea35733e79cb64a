#pragma once

#include "TrctSummary.h"

#include "core/Money.h"

#include <QString>

#include <functional>

namespace core {
class Messages;
}

namespace trct {

class TrctDataSet;

inline constexpr char kTitleQuestion[] = "Informe titulo:";
inline constexpr char kTitlePrompt[] = "Titulo";
// The official form's title.
inline constexpr char kDefaultTitle[] = "TERMO DE RESCISÃO DO CONTRATO DE TRABALHO";

// The net amount in words as the form prints it: the words of the amount in
// REAL/REAIS, capitals; a debt is spelled by its absolute value followed by
// " A DEVER".
QString netAmountInWords(core::Money net);

// What a preview prints besides the data set.
struct PreviewRequest {
    Model model = Model::Normal;
    QString title;          // may be empty: no title
    QString amountInWords;  // also stored in ValorRescLiquido_Extenso
};

// The steps of "  Visualizar" before the layout is drawn: posts the record
// with the amount in words (any correction typed on the tabs with it), asks
// for the title (cancelling gives the default title) and builds the lists.
PreviewRequest preparePreview(TrctDataSet &data, TrctSummary &summary, const OperatorInputs &inputs, Model model,
                              core::Messages &messages);

// The same without asking: `title` as given (the command line's --title).
PreviewRequest preparePreview(TrctDataSet &data, TrctSummary &summary, const OperatorInputs &inputs, Model model,
                              const QString &title);

// Writes a prepared layout as a PDF file: empty when written, else why.
// Drawing needs the GUI side of Qt, so what only prepares the form takes
// the writer (trct::writeTrctPdf) from its caller.
using PdfWriter = std::function<QString(Model model, const TrctDataSet &data, const TrctSummary &summary,
                                        const QString &title, const QString &file)>;

}  // namespace trct
