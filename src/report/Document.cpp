#include "Document.h"

namespace report {

QFont FontChoice::toFont() const
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    // The same glyph widths on every device: the layout measured them once.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

Item Item::lineItem(const QLineF &line, double penWidth, const QColor &color, Qt::PenStyle style)
{
    Item item;
    item.kind = Kind::Line;
    item.line = line;
    item.penWidth = penWidth;
    item.color = color;
    item.penStyle = style;
    return item;
}

Item Item::rectItem(const QRectF &rect, const QColor &fill, double penWidth, const QColor &pen)
{
    Item item;
    item.kind = Kind::Rect;
    item.rect = rect;
    item.fill = fill;
    item.penWidth = penWidth;
    item.color = pen;
    return item;
}

void Item::translate(const QPointF &offset)
{
    rect.translate(offset);
    line.translate(offset);
    for (TextLine &l : lines)
        l.baseline += offset;
}

QString Item::text() const
{
    QStringList parts;
    for (const TextLine &l : lines)
        parts << l.text;
    return parts.join(QLatin1Char('\n'));
}

QStringList Document::texts(int page) const
{
    QStringList result;
    if (page < 0 || page >= pages.size())
        return result;
    for (const Item &item : pages.at(page).items)
        if (item.kind == Item::Kind::Text)
            result << item.text();
    return result;
}

const Item *Document::findText(int page, const QString &needle) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    for (const Item &item : pages.at(page).items)
        if (item.kind == Item::Kind::Text && item.text().contains(needle))
            return &item;
    return nullptr;
}

}  // namespace report
