#pragma once

#include "report/Document.h"

#include <QString>

class QPrintPreviewDialog;
class QWidget;

namespace core {
class Messages;
}

namespace report::ui {

// Shows `document` in a modal print preview with printing, page setup, zoom
// and a "PDF" button that asks for a file name (proposing
// `suggestedPdfName`) and writes it. A failed PDF is reported through
// `messages` (the window host's).
void showPreview(QWidget *parent, const Document &document, const QString &title, core::Messages &messages,
                 const QString &suggestedPdfName = {});

// The same dialog, not shown, for tests and for callers that add to it.
// Owned by the caller.
QPrintPreviewDialog *createPreview(QWidget *parent, const Document &document, const QString &title,
                                   core::Messages &messages, const QString &suggestedPdfName = {});

}  // namespace report::ui
