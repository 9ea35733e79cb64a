#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

namespace report {

// Millimetres per 96-dpi pixel, the unit of report templates.
inline constexpr double kMmPerPixel = 25.4 / 96.0;
// Millimetres per typographic point.
inline constexpr double kMmPerPoint = 25.4 / 72.0;

struct FontChoice {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    QFont toFont() const;
    bool operator==(const FontChoice &) const = default;
};

// One line of text, already broken and placed: the drawing layer only puts
// it where the layout said, so every device shows the same lines.
struct TextLine {
    QPointF baseline;  // left end of the baseline, mm on the page
    QString text;
};

// A thing drawn on a page; coordinates in millimetres from the paper's
// top-left corner.
struct Item {
    enum class Kind { Text, Line, Rect, RoundRect, Ellipse };

    Kind kind = Kind::Text;
    QRectF rect;               // Text: the box (clip box when clip); shapes: the shape
    QLineF line;               // Line
    QVector<TextLine> lines;   // Text
    FontChoice font;           // Text
    QColor color = Qt::black;  // text colour, or the pen of a line or shape
    QColor fill;               // shapes; invalid = no fill
    double penWidth = 0.2;     // mm; 0 = no outline (shapes)
    Qt::PenStyle penStyle = Qt::SolidLine;
    double radius = 0;  // RoundRect, mm
    bool clip = false;  // Text: nothing outside rect

    static Item lineItem(const QLineF &line, double penWidth = 0.2, const QColor &color = Qt::black,
                         Qt::PenStyle style = Qt::SolidLine);
    static Item rectItem(const QRectF &rect, const QColor &fill, double penWidth = 0, const QColor &pen = Qt::black);
    void translate(const QPointF &offset);
    QString text() const;  // the lines joined with "\n"
};

struct Page {
    QSizeF size{210, 297};  // mm
    QVector<Item> items;
};

struct Document {
    QVector<Page> pages;

    bool isEmpty() const { return pages.isEmpty(); }
    // Every text on `page` in drawing order, lines joined with "\n": what a
    // test or a search looks for.
    QStringList texts(int page) const;
    // The first text item whose text contains `needle`; nullptr when none.
    const Item *findText(int page, const QString &needle) const;
};

}  // namespace report
