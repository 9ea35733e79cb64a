#include "Painter.h"

#include <QPageSize>
#include <QPainter>

namespace report {

void paintPage(QPainter &painter, const Page &page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto px = [dotsPerMm](double mm) { return mm * dotsPerMm; };
    const auto pxRect = [&](const QRectF &r) { return QRectF(px(r.x()), px(r.y()), px(r.width()), px(r.height())); };
    const auto pen = [&](const Item &item) {
        if (item.penWidth <= 0)
            return QPen(Qt::NoPen);
        QPen p(item.color, px(item.penWidth), item.penStyle, Qt::FlatCap, Qt::MiterJoin);
        return p;
    };
    for (const Item &item : page.items) {
        switch (item.kind) {
        case Item::Kind::Text: {
            if (item.lines.isEmpty())
                break;
            painter.save();
            if (item.clip)
                painter.setClipRect(pxRect(item.rect));
            // Point sizes are resolved by the device at its own resolution.
            painter.setFont(item.font.toFont());
            painter.setPen(item.color);
            for (const TextLine &line : item.lines)
                if (!line.text.isEmpty())
                    painter.drawText(QPointF(px(line.baseline.x()), px(line.baseline.y())), line.text);
            painter.restore();
            break;
        }
        case Item::Kind::Line:
            painter.setPen(pen(item));
            painter.drawLine(QLineF(px(item.line.x1()), px(item.line.y1()), px(item.line.x2()), px(item.line.y2())));
            break;
        case Item::Kind::Rect:
        case Item::Kind::RoundRect:
        case Item::Kind::Ellipse:
            painter.setPen(pen(item));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.kind == Item::Kind::Rect)
                painter.drawRect(pxRect(item.rect));
            else if (item.kind == Item::Kind::RoundRect)
                painter.drawRoundedRect(pxRect(item.rect), px(item.radius), px(item.radius));
            else
                painter.drawEllipse(pxRect(item.rect));
            break;
        }
    }
    painter.restore();
}

void paintPage(QPainter &painter, const Page &page)
{
    const QPaintDevice *device = painter.device();
    const double dpi = device ? device->logicalDpiX() : 96;
    paintPage(painter, page, dpi / 25.4);
}

}  // namespace report
