#pragma once

#include "Document.h"

#include <QColor>
#include <QString>

namespace report {

// How a text sits in its box.
struct TextStyle {
    FontChoice font;
    QColor color = Qt::black;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool clip = true;
    double gapX = 0;  // mm between the box's sides and the text
    double gapY = 0;  // mm between the box's top/bottom and the text
};

// Text is measured once, on a fixed 1200-dpi reference, unhinted: the PDF,
// the printer and the screen preview then show the same line breaks.

// Width of `text` on one line, mm.
double textWidth(const QString &text, const FontChoice &font);
// Height of one line of `font`, mm.
double lineHeight(const FontChoice &font);
// Height the text needs in a box `width` mm wide, gaps included.
double textHeight(const QString &text, const TextStyle &style, double width);
// The text broken into lines and placed in `box` (mm).
Item textItem(const QRectF &box, const QString &text, const TextStyle &style);
// Where the lines of a text item are drawn (mm): each line as wide as its
// text and as tall as a line of its font; a null rectangle for no text. What
// lies outside the item's box is cut off by a clipping box or runs over it.
QRectF inkRect(const Item &text);

}  // namespace report
