#include "TextLayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QTextLayout>

namespace report {

namespace {

constexpr int kReferenceDpi = 1200;
constexpr double kMmPerDot = 25.4 / kReferenceDpi;

QPaintDevice *reference()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(kReferenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

struct Measured {
    QString text;
    double width = 0;  // mm
};

struct Lines {
    QVector<Measured> lines;
    double ascent = 0;  // mm
    double height = 0;  // mm per line
};

QStringList paragraphs(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks);
}

QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

Lines breakLines(const QString &text, const FontChoice &choice, bool wrap, double width)
{
    const QFont font = choice.toFont();
    const QFontMetricsF metrics(font, reference());
    Lines result;
    result.ascent = metrics.ascent() * kMmPerDot;
    result.height = metrics.height() * kMmPerDot;
    const double available = std::max(0.0, width) / kMmPerDot;
    for (const QString &paragraph : paragraphs(text)) {
        if (!wrap || paragraph.isEmpty()) {
            const QString line = trimmedRight(paragraph);
            result.lines.append({line, metrics.horizontalAdvance(line) * kMmPerDot});
            continue;
        }
        QTextLayout layout(paragraph, font, reference());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(available);
            const QString part = trimmedRight(paragraph.mid(line.textStart(), line.textLength()));
            result.lines.append({part, metrics.horizontalAdvance(part) * kMmPerDot});
        }
        layout.endLayout();
    }
    return result;
}

}  // namespace

double textWidth(const QString &text, const FontChoice &font)
{
    return QFontMetricsF(font.toFont(), reference()).horizontalAdvance(text) * kMmPerDot;
}

double lineHeight(const FontChoice &font)
{
    return QFontMetricsF(font.toFont(), reference()).height() * kMmPerDot;
}

double textHeight(const QString &text, const TextStyle &style, double width)
{
    const Lines lines = breakLines(text, style.font, style.wordWrap, width - 2 * style.gapX);
    return lines.lines.size() * lines.height + 2 * style.gapY;
}

Item textItem(const QRectF &box, const QString &text, const TextStyle &style)
{
    Item item;
    item.kind = Item::Kind::Text;
    item.rect = box;
    item.font = style.font;
    item.color = style.color;
    item.clip = style.clip;
    const Lines lines = breakLines(text, style.font, style.wordWrap, box.width() - 2 * style.gapX);
    const double total = lines.lines.size() * lines.height;
    double y = box.top() + style.gapY;
    if (style.align & Qt::AlignBottom)
        y = box.bottom() - style.gapY - total;
    else if (style.align & Qt::AlignVCenter)
        y = box.top() + (box.height() - total) / 2;
    for (const Measured &line : lines.lines) {
        double x = box.left() + style.gapX;
        if (style.align & Qt::AlignRight)
            x = box.right() - style.gapX - line.width;
        else if (style.align & Qt::AlignHCenter)
            x = box.left() + (box.width() - line.width) / 2;
        item.lines.append({QPointF(x, y + lines.ascent), line.text});
        y += lines.height;
    }
    return item;
}

QRectF inkRect(const Item &text)
{
    const QFontMetricsF metrics(text.font.toFont(), reference());
    const double ascent = metrics.ascent() * kMmPerDot;
    const double height = metrics.height() * kMmPerDot;
    QRectF ink;
    for (const TextLine &line : text.lines) {
        if (line.text.isEmpty())
            continue;
        const QRectF r(line.baseline.x(), line.baseline.y() - ascent, textWidth(line.text, text.font), height);
        ink = ink.isNull() ? r : ink.united(r);
    }
    return ink;
}

}  // namespace report
