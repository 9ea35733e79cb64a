#pragma once

#include "Document.h"

#include <QString>

namespace report {

// Writes `document` as a PDF at `fileName` through a temporary file beside
// it, renamed into place when complete; the fonts are embedded. Returns
// the message for the operator when it failed (nothing was written then),
// an empty text when it worked.
QString writePdf(const Document &document, const QString &fileName, const QString &title = {});

}  // namespace report
