#pragma once

#include "Document.h"

class QPainter;
class QPrinter;

namespace report {

// The one drawing layer: the preview, the printer and the PDF all paint
// pages through here.

// Paints `page` with its top-left corner at the painter's origin, at
// `dotsPerMm` device dots per millimetre.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);
// The same at the resolution of the painter's device.
void paintPage(QPainter &painter, const Page &page);

// Prints every page on `printer` (already set up, e.g. by a dialog), the
// paper's corner as the origin. False when the printer could not start.
bool printDocument(const Document &document, QPrinter &printer);

}  // namespace report
