#include "PageFlow.h"

namespace report {

void Block::append(const Block &other)
{
    for (Item item : other.items) {
        item.translate(QPointF(0, height));
        items.append(item);
    }
    height += other.height;
}

PageFlow::PageFlow(PageGeometry geometry, int firstPageNumber) : m_geometry(geometry), m_firstPage(firstPageNumber) { }

void PageFlow::setPageFooter(PageBand footer)
{
    m_footer = std::move(footer);
    m_footerHeight = m_footer ? m_footer(m_firstPage).height : 0;
}

double PageFlow::bottom() const
{
    return m_geometry.body().bottom() - m_footerHeight;
}

double PageFlow::remaining() const
{
    return m_pages.isEmpty() ? bottom() - m_geometry.body().top() : bottom() - m_y;
}

void PageFlow::newPage(bool withHeader)
{
    Page page;
    page.size = m_geometry.paper;
    m_pages.append(page);
    m_y = m_geometry.body().top();
    m_pageHasHeader = false;
    m_pageEmpty = true;
    m_breakPending = false;
    if (withHeader && m_header) {
        place(m_header(pageNumber()), m_y);
        m_pageHasHeader = true;
    }
}

void PageFlow::ensurePage(bool withHeader)
{
    if (m_pages.isEmpty() || (m_breakPending && !m_pageEmpty))
        newPage(withHeader);
    m_breakPending = false;
    if (withHeader && !m_pageHasHeader && m_header) {
        place(m_header(pageNumber()), m_y);
        m_pageHasHeader = true;
    }
}

void PageFlow::place(const Block &block, double y)
{
    const QPointF offset(m_geometry.body().left(), y);
    for (Item item : block.items) {
        item.translate(offset);
        m_pages.last().items.append(item);
    }
    m_y = y + block.height;
}

void PageFlow::add(const Block &block)
{
    ensurePage();
    if (m_y + block.height > bottom() + 1e-6 && !m_pageEmpty)
        newPage();
    if (m_y + block.height > bottom() + 1e-6)
        ++m_oversized;
    place(block, m_y);
    m_pageEmpty = false;
}

void PageFlow::addBeforeHeader(const Block &block)
{
    if (m_pages.isEmpty())
        newPage(false);
    place(block, m_y);
    m_pageEmpty = false;
}

void PageFlow::breakPage()
{
    if (!m_pages.isEmpty())
        m_breakPending = true;
}

void PageFlow::addAtBottom(const Block &block)
{
    ensurePage();
    if (m_y + block.height > bottom() + 1e-6 && !m_pageEmpty)
        newPage();
    if (m_y + block.height > bottom() + 1e-6)
        ++m_oversized;
    place(block, std::max(m_y, bottom() - block.height));
    m_pageEmpty = false;
}

QVector<Page> PageFlow::finish()
{
    if (m_pages.isEmpty())
        return {};
    if (m_footer) {
        const double top = bottom();
        for (int i = 0; i < m_pages.size(); ++i) {
            const Block footer = m_footer(m_firstPage + i);
            const QPointF offset(m_geometry.body().left(), top);
            for (Item item : footer.items) {
                item.translate(offset);
                m_pages[i].items.append(item);
            }
        }
    }
    return m_pages;
}

namespace {

double heightOf(const QVector<Block> &blocks)
{
    double height = 0;
    for (const Block &b : blocks)
        height += b.height;
    return height;
}

}  // namespace

void placeList(PageFlow &flow, const ListBands &list, const PageMarks &marks)
{
    const int count = int(list.rows.size());
    const int keptFrom = std::max(0, count - std::max(1, list.keepLast));
    // What row `i` needs under it on its page: the note that the list goes
    // on, or, for the kept rows, every row after it and what follows.
    const auto needUnder = [&](int i) {
        if (i < keptFrom)
            return marks.continues.height;
        double after = list.keepAfter;
        for (int k = i + 1; k < count; ++k)
            after += list.rows.at(k).height;
        return after;
    };
    const double heading = heightOf(list.lead) + heightOf(list.heading);
    const double first = count == 0 ? list.keepAfter : list.rows.first().height + needUnder(0);
    if (!flow.fits(heading + first))
        flow.breakPage();
    for (const Block &b : list.lead)
        flow.add(b);
    for (const Block &b : list.heading)
        flow.add(b);
    bool rowOnPage = false;  // a row of this list is on the current page
    for (int i = 0; i < count; ++i) {
        const Block &row = list.rows.at(i);
        // Inside the kept rows only the first one decides.
        const bool decides = i <= keptFrom;
        if (decides && rowOnPage && !flow.fits(row.height + needUnder(i))) {
            if (marks.continues.height > 0)
                flow.add(marks.continues);
            flow.breakPage();
            if (marks.continuation.height > 0)
                flow.add(marks.continuation);
            if (list.repeatHeading)
                for (const Block &b : list.heading)
                    flow.add(b);
        }
        flow.add(row);
        rowOnPage = true;
    }
}

}  // namespace report
