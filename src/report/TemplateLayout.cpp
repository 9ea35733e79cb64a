#include "TemplateLayout.h"

#include "PageFlow.h"
#include "TemplateText.h"
#include "TextLayout.h"

#include <algorithm>

namespace report {

namespace {

QRectF toMm(const QRectF &px)
{
    return QRectF(px.x() * kMmPerPixel, px.y() * kMmPerPixel, px.width() * kMmPerPixel, px.height() * kMmPerPixel);
}

TextStyle memoStyle(const TemplateObject &memo)
{
    TextStyle style;
    style.font = memo.font.choice();
    style.color = memo.font.color.isValid() ? memo.font.color : QColor(Qt::black);
    style.align = memo.align;
    style.wordWrap = memo.wordWrap;
    style.clip = memo.clipped;
    style.gapX = memo.gapX * kMmPerPixel;
    style.gapY = memo.gapY * kMmPerPixel;
    return style;
}

void addFrame(Block &block, const QRectF &r, const TemplateFrame &frame)
{
    const double width = frame.widthPx * kMmPerPixel;
    const auto side = [&](int bit, QPointF a, QPointF b) {
        if (frame.sides & bit)
            block.add(Item::lineItem(QLineF(a, b), width, frame.color, frame.style));
    };
    side(TemplateFrame::Left, r.topLeft(), r.bottomLeft());
    side(TemplateFrame::Right, r.topRight(), r.bottomRight());
    side(TemplateFrame::Top, r.topLeft(), r.topRight());
    side(TemplateFrame::Bottom, r.bottomLeft(), r.bottomRight());
}

struct Group {
    const TemplateBand *header = nullptr;
    const TemplateBand *master = nullptr;
    const TemplateBand *footer = nullptr;
};

class Layout {
public:
    Layout(const Template &report, const DataSources &sources, Issues &issues, const QDate &today,
           const PageMarks &marks, int markedPages)
        : m_report(report), m_issues(issues), m_marks(marks), m_markedPages(markedPages)
    {
        m_context.sources = &sources;
        m_context.variables = &report.variables;
        m_context.issues = &issues;
        m_context.today = today;
    }

    Document run(int totalPages)
    {
        m_context.totalPages = totalPages;
        Document document;
        int nextPage = 1;
        for (const TemplatePage &page : m_report.pages) {
            const QVector<Page> pages = layoutPage(page, nextPage);
            document.pages += pages;
            nextPage += int(pages.size());
        }
        return document;
    }

    bool usedTotalPages() const { return m_context.usedTotalPages; }

private:
    const TemplateBand *childNamed(const TemplatePage &page, const QString &name) const
    {
        for (const TemplateBand &band : page.bands)
            if (band.kind == BandKind::Child && band.name.compare(name, Qt::CaseInsensitive) == 0)
                return &band;
        return nullptr;
    }

    // The band and its chain of children, as one block each.
    QVector<Block> chain(const TemplatePage &page, const TemplateBand *band)
    {
        QVector<Block> blocks;
        for (int depth = 0; band && depth < 32; ++depth) {
            if (!band->visible)
                break;
            blocks.append(bandBlock(*band));
            if (band->child.isEmpty())
                break;
            const TemplateBand *child = childNamed(page, band->child);
            if (!child)
                m_issues.add(band->name, QStringLiteral("banda filha \"%1\" inexistente").arg(band->child));
            band = child;
        }
        return blocks;
    }

    Block joined(const QVector<Block> &blocks)
    {
        Block all;
        for (const Block &b : blocks)
            all.append(b);
        return all;
    }

    void add(PageFlow &flow, const TemplatePage &page, const TemplateBand *band, bool beforeHeader = false)
    {
        if (!band || !band->visible)
            return;
        if (band->startNewPage)
            flow.breakPage();
        m_context.page = std::max(1, flow.pageNumber());
        for (const Block &block : chain(page, band)) {
            const int before = flow.oversized();
            if (beforeHeader)
                flow.addBeforeHeader(block);
            else
                flow.add(block);
            if (flow.oversized() > before)
                m_issues.add(band->name, QStringLiteral("banda maior que a página, impressa cortada"));
        }
    }

    QVector<Page> layoutPage(const TemplatePage &page, int firstPage)
    {
        PageGeometry geometry;
        geometry.paper = QSizeF(page.paperWidth, page.paperHeight);
        geometry.margins = QMarginsF(page.leftMargin, page.topMargin, page.rightMargin, page.bottomMargin);
        PageFlow flow(geometry, firstPage);

        const TemplateBand *title = nullptr;
        const TemplateBand *pageHeader = nullptr;
        const TemplateBand *pageFooter = nullptr;
        const TemplateBand *summary = nullptr;
        QVector<Group> groups;
        const TemplateBand *pendingHeader = nullptr;
        for (const TemplateBand &band : page.bands) {
            switch (band.kind) {
            case BandKind::ReportTitle: title = title ? title : &band; break;
            case BandKind::PageHeader: pageHeader = pageHeader ? pageHeader : &band; break;
            case BandKind::PageFooter: pageFooter = pageFooter ? pageFooter : &band; break;
            case BandKind::ReportSummary: summary = summary ? summary : &band; break;
            case BandKind::Child: break;
            case BandKind::Header:
                if (pendingHeader)
                    m_issues.add(pendingHeader->name, QStringLiteral("cabeçalho sem banda de dados ignorado"));
                pendingHeader = &band;
                break;
            case BandKind::MasterData:
                groups.append({pendingHeader, &band, nullptr});
                pendingHeader = nullptr;
                break;
            case BandKind::Footer:
                if (!groups.isEmpty() && !groups.last().footer && !pendingHeader)
                    groups.last().footer = &band;
                else
                    m_issues.add(band.name, QStringLiteral("rodapé sem banda de dados ignorado"));
                break;
            }
        }
        if (pendingHeader)
            m_issues.add(pendingHeader->name, QStringLiteral("cabeçalho sem banda de dados ignorado"));

        if (!pageHeader || !pageHeader->visible)
            pageHeader = nullptr;
        if (pageHeader || m_marks.runningHead)
            flow.setPageHeader([this, &page, pageHeader](int number) {
                m_context.page = number;
                Block head = m_marks.runningHead ? m_marks.runningHead(number) : Block();
                if (pageHeader)
                    head.append(joined(chain(page, pageHeader)));
                return head;
            });
        if (!pageFooter || !pageFooter->visible)
            pageFooter = nullptr;
        const bool markedFooter = m_marks.footer && m_markedPages > 1;
        if (pageFooter || markedFooter)
            flow.setPageFooter([this, &page, pageFooter, markedFooter](int number) {
                m_context.page = number;
                Block foot = pageFooter ? joined(chain(page, pageFooter)) : Block();
                if (markedFooter)
                    foot.append(m_marks.footer(number, m_markedPages));
                return foot;
            });

        add(flow, page, title, page.titleBeforeHeader);
        // The summary (signatures, totals) is never alone on a page: the
        // last rows of the data before it go with it.
        const double summaryHeight = summary && summary->visible ? joined(chain(page, summary)).height : 0;
        for (int g = 0; g < groups.size(); ++g)
            addGroup(flow, page, groups.at(g), g == groups.size() - 1 ? summaryHeight : 0);
        add(flow, page, summary);
        if (flow.pagesUsed() == 0)
            flow.add(Block());  // a page with nothing but its header and footer
        QVector<Page> pages = flow.finish();
        return pages;
    }

    void addGroup(PageFlow &flow, const TemplatePage &page, const Group &group, double after)
    {
        const TemplateBand &master = *group.master;
        if (!master.visible)
            return;
        int rows = master.rowCount;
        const QString key = master.dataSet.trimmed().toLower();
        if (!master.dataSet.isEmpty()) {
            const DataSet *set = m_context.sources->find(master.dataSet);
            if (!set)
                m_issues.add(master.name, QStringLiteral("conjunto de dados \"%1\" inexistente").arg(master.dataSet));
            rows = set ? set->rowCount() : 0;
        }
        if (rows <= 0 && !master.printIfDetailEmpty)
            return;
        m_context.page = std::max(1, flow.pageNumber());
        ListBands list;
        if (group.header && group.header->visible) {
            if (group.header->startNewPage)
                flow.breakPage();
            list.heading = chain(page, group.header);
        }
        // A list that says where it continues shows its heading again there.
        list.repeatHeading = m_marks.continuation.height > 0;
        if (master.columns > 1) {
            list.rows = linesInColumns(master, rows);
        } else {
            for (int row = 0; row < rows; ++row) {
                setRow(master, row);
                list.rows.append(joined(chain(page, &master)));
            }
        }
        if (!key.isEmpty())
            m_context.rows.remove(key);
        m_context.line = 0;
        const QVector<Block> footer = group.footer && group.footer->visible ? chain(page, group.footer)
                                                                            : QVector<Block>();
        list.keepAfter = joined(footer).height + after;
        // Rows that print nothing (fillers) never go over alone: the last row
        // with a text goes with them.
        const auto printsText = [](const Block &row) {
            return std::any_of(row.items.cbegin(), row.items.cend(),
                               [](const Item &item) { return item.kind == Item::Kind::Text; });
        };
        list.keepLast = 1;
        for (int i = int(list.rows.size()) - 1; i > 0 && !printsText(list.rows.at(i)); --i)
            ++list.keepLast;
        const int before = flow.oversized();
        placeList(flow, list, m_marks);
        if (flow.oversized() > before)
            m_issues.add(master.name, QStringLiteral("banda maior que a página, impressa cortada"));
        add(flow, page, group.footer);
    }

    void setRow(const TemplateBand &master, int row)
    {
        const QString key = master.dataSet.trimmed().toLower();
        if (!key.isEmpty())
            m_context.rows.insert(key, row);
        m_context.line = row + 1;
    }

    // Rows across the columns, then down; the rows of one line are as tall
    // as the tallest of them, so their frames line up.
    QVector<Block> linesInColumns(const TemplateBand &master, int rows)
    {
        if (!master.child.isEmpty())
            m_issues.add(master.name, QStringLiteral("banda filha de banda em colunas ignorada"));
        const double step = (master.columnWidth + master.columnGap) * kMmPerPixel;
        QVector<Block> lines;
        for (int first = 0; first < rows; first += master.columns) {
            const int count = std::min(master.columns, rows - first);
            double height = 0;
            for (int pass = 0; pass < 2; ++pass) {
                QVector<Block> cells;
                for (int i = 0; i < count; ++i) {
                    setRow(master, first + i);
                    cells.append(bandBlock(master, height));
                    height = std::max(height, cells.last().height);
                }
                const bool even = std::all_of(cells.cbegin(), cells.cend(),
                                              [height](const Block &b) { return b.height >= height - 1e-9; });
                if (!even && pass == 0)
                    continue;  // again, every cell at the line's height
                Block line;
                line.height = height;
                for (int i = 0; i < cells.size(); ++i)
                    for (Item item : cells.at(i).items) {
                        item.translate(QPointF(i * step, 0));
                        line.add(item);
                    }
                lines.append(line);
                break;
            }
        }
        return lines;
    }

    struct Placed {
        const TemplateObject *object;
        QRectF rect;  // mm, band-relative
        QString text;
    };

    // `minHeight` (mm) lets a stretched band grow to match its neighbours.
    Block bandBlock(const TemplateBand &band, double minHeight = 0)
    {
        QVector<Placed> placed;
        for (const TemplateObject &object : band.objects) {
            if (!object.visible)
                continue;
            Placed p{&object, toMm(object.rect), {}};
            if (object.kind == ObjectKind::Memo)
                p.text = memoText(object, m_context);
            placed.append(p);
        }
        double height = band.height * kMmPerPixel;
        if (band.stretched)
            height = stretch(placed, std::max(height, minHeight));
        Block block;
        block.height = height;
        for (const Placed &p : placed)
            addObject(block, *p.object, p.rect, p.text);
        return block;
    }

    // Grows the stretching memos to their text (never below their drawn
    // height), moves what is below a grown memo down by as much, and
    // returns the band's new height.
    static double stretch(QVector<Placed> &placed, double height)
    {
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed &a, const Placed &b) { return a.rect.top() < b.rect.top(); });
        QVector<QRectF> original;
        for (const Placed &p : placed)
            original.append(p.rect);
        for (int i = 0; i < placed.size(); ++i) {
            Placed &p = placed[i];
            double shift = 0;
            if (p.object->shift != ShiftMode::DontShift) {
                for (int k = 0; k < i; ++k) {
                    const double grown = placed[k].rect.bottom() - original[k].bottom();
                    if (grown <= 0 || original[i].top() < original[k].bottom() - 1e-6)
                        continue;
                    const bool overlaps = original[i].left() < original[k].right()
                        && original[k].left() < original[i].right();
                    if (p.object->shift == ShiftMode::WhenOverlapped && !overlaps)
                        continue;
                    shift = std::max(shift, grown);
                }
            }
            p.rect.translate(0, shift);
            if (p.object->kind == ObjectKind::Memo && p.object->stretch == StretchMode::ActualHeight) {
                const double needed = textHeight(p.text, memoStyle(*p.object), p.rect.width());
                p.rect.setHeight(std::max(p.rect.height(), needed));
            }
        }
        for (const Placed &p : placed)
            height = std::max(height, p.rect.bottom());
        for (Placed &p : placed)
            if (p.object->kind == ObjectKind::Memo && p.object->stretch == StretchMode::MaxHeight)
                p.rect.setHeight(std::max(p.rect.height(), height - p.rect.top()));
        return height;
    }

    static void addObject(Block &block, const TemplateObject &object, const QRectF &r, const QString &text)
    {
        const TemplateFrame &frame = object.frame;
        const double penWidth = frame.widthPx * kMmPerPixel;
        switch (object.kind) {
        case ObjectKind::Memo:
            if (object.fill.isValid())
                block.add(Item::rectItem(r, object.fill));
            if (!text.isEmpty())
                block.add(textItem(r, text, memoStyle(object)));
            addFrame(block, r, frame);
            break;
        case ObjectKind::Line: {
            QLineF line(r.topLeft(), r.bottomRight());
            // Not diagonal: horizontal unless it has height and no width.
            if (!object.diagonal)
                line = r.width() != 0 ? QLineF(r.topLeft(), r.topRight()) : QLineF(r.topLeft(), r.bottomLeft());
            block.add(Item::lineItem(line, penWidth, frame.color, frame.style));
            break;
        }
        case ObjectKind::Shape: {
            Item item = Item::rectItem(r, object.fill, penWidth, frame.color);
            item.penStyle = frame.style;
            if (object.shape == ShapeKind::RoundRectangle) {
                item.kind = Item::Kind::RoundRect;
                item.radius = object.curvePx * kMmPerPixel * 2;
            } else if (object.shape == ShapeKind::Ellipse) {
                item.kind = Item::Kind::Ellipse;
            }
            block.add(item);
            break;
        }
        }
    }

    const Template &m_report;
    Issues &m_issues;
    const PageMarks &m_marks;
    int m_markedPages;  // pages of the document when the footer of the marks is printed; 0: not printed
    TextContext m_context;
};

}  // namespace

Document layoutTemplate(const Template &report, const DataSources &sources, Issues &issues, const QDate &today)
{
    return layoutTemplate(report, sources, issues, PageMarks(), today);
}

Document layoutTemplate(const Template &report, const DataSources &sources, Issues &issues, const PageMarks &marks,
                        const QDate &today)
{
    Layout first(report, sources, issues, today, marks, 0);
    Document document = first.run(0);
    const bool numbered = marks.footer && document.pages.size() > 1;
    if (!first.usedTotalPages() && !numbered)
        return document;
    // Again with the page count known; the footer of the marks takes room,
    // which may add a page, so until the count holds.
    int pages = int(document.pages.size());
    for (int pass = 0; pass < 3; ++pass) {
        Issues again;
        Layout next(report, sources, again, today, marks, numbered ? pages : 0);
        document = next.run(pages);
        if (int(document.pages.size()) == pages)
            break;
        pages = int(document.pages.size());
    }
    return document;
}

}  // namespace report
