#include "TrctPageMarks.h"

#include "report/TextLayout.h"

namespace trct {

namespace {

using report::Block;
using report::Item;
using report::TextStyle;

TextStyle arial(double points, Qt::Alignment align, bool bold = false, bool italic = false)
{
    TextStyle s;
    s.font.family = QStringLiteral("Arial");
    s.font.pointSize = points;
    s.font.bold = bold;
    s.font.italic = italic;
    s.align = align;
    s.gapX = 0.8;
    s.clip = false;
    return s;
}

// One line of small print across the width.
Block note(const QString &text, Qt::Alignment align)
{
    const TextStyle s = arial(7, align | Qt::AlignVCenter, false, true);
    Block block;
    block.height = report::lineHeight(s.font) + 1.5;
    block.add(report::textItem(QRectF(0, 0, kTrctBodyWidth, block.height), text, s));
    return block;
}

struct Box {
    const char *caption;
    const char *field;
    double width;
};

// A row of framed boxes, each its caption over the field's printed text.
Block boxes(std::initializer_list<Box> row, const report::DataSet &record)
{
    const TextStyle caption = arial(6, Qt::AlignLeft | Qt::AlignTop);
    const TextStyle value = arial(8, Qt::AlignLeft | Qt::AlignTop);
    const double captionHeight = report::lineHeight(caption.font) + 0.6;
    double height = 8.5;
    for (const Box &box : row) {
        const QString text = record.rowCount() > 0 ? record.displayText(0, QString::fromLatin1(box.field)) : QString();
        height = std::max(height, captionHeight + report::textHeight(text, value, box.width) + 0.8);
    }
    Block block;
    block.height = height;
    double x = 0;
    for (const Box &box : row) {
        const QRectF r(x, 0, box.width, height);
        block.add(Item::rectItem(r, QColor(), 0.2));
        block.add(report::textItem(r.adjusted(0, 0.4, 0, 0), QString::fromUtf8(box.caption), caption));
        const QString text = record.rowCount() > 0 ? record.displayText(0, QString::fromLatin1(box.field)) : QString();
        if (!text.isEmpty())
            block.add(report::textItem(r.adjusted(0, captionHeight, 0, 0), text, value));
        x += box.width;
    }
    return block;
}

}  // namespace

report::PageMarks trctPageMarks(const report::DataSet &record, const QString &title)
{
    report::PageMarks marks;
    // The record is read when a page is made, as long as the caller keeps it.
    marks.runningHead = [&record, title](int page) {
        Block head;
        if (page <= 1)
            return head;  // the first page carries the whole identification
        if (!title.isEmpty()) {
            const TextStyle s = arial(10, Qt::AlignCenter, true);
            head.height = report::textHeight(title, s, kTrctBodyWidth) + 1.5;
            head.add(report::textItem(QRectF(0, 0, kTrctBodyWidth, head.height), title, s));
        }
        head.append(
            boxes({{"01 CNPJ/CEI", "01_Empregador_CnpjCei", 45}, {"02 Razão Social/Nome", "02_EmpregadorNome", 145}},
                  record));
        head.append(
            boxes({{"11 Nome do trabalhador", "11_EmpregadoNome", 155}, {"18 CPF", "18_EmpregadoCpf", 35}}, record));
        head.height += 2;
        return head;
    };
    marks.footer = [](int page, int pages) {
        return note(QStringLiteral("Página %1 de %2").arg(page).arg(pages), Qt::AlignRight);
    };
    marks.continues = note(QStringLiteral("continua na página seguinte"), Qt::AlignRight);
    marks.continuation = note(QStringLiteral("continuação"), Qt::AlignLeft);
    return marks;
}

}  // namespace trct
