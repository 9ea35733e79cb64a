#pragma once

#include "Document.h"

class QPainter;

namespace report {

// The one drawing layer: the preview, the printer and the PDF all paint
// pages through here (printing itself lives with the windows, in ui/).

// Paints `page` with its top-left corner at the painter's origin, at
// `dotsPerMm` device dots per millimetre.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);
// The same at the resolution of the painter's device.
void paintPage(QPainter &painter, const Page &page);

}  // namespace report
