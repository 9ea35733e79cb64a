#pragma once

#include "Document.h"

#include <QMarginsF>

#include <functional>

namespace report {

struct PageGeometry {
    QSizeF paper{210, 297};             // mm
    QMarginsF margins{10, 10, 10, 10};  // mm
    QRectF body() const { return QRectF(QPointF(0, 0), paper).marginsRemoved(margins); }
};

// A band ready to be placed: its height and what it draws, with x from the
// body's left edge and y from the band's top (mm).
struct Block {
    double height = 0;
    QVector<Item> items;

    void add(const Item &item) { items.append(item); }
    // Appends `other` below what is here; the height grows by its height.
    void append(const Block &other);
};

// Stacks bands down the pages. A band is never split: one that does not fit
// in what is left of a page goes to the next. Every page gets the page
// header at its top and the page footer at its bottom.
class PageFlow {
public:
    using PageBand = std::function<Block(int pageNumber)>;

    explicit PageFlow(PageGeometry geometry, int firstPageNumber = 1);

    void setPageHeader(PageBand header) { m_header = std::move(header); }
    // The footer's height is taken from the footer of the first page.
    void setPageFooter(PageBand footer);

    // Places `block` below the last one, on a new page when it does not fit.
    // A block taller than a whole page gets a page of its own and runs over
    // its bottom; oversized() counts them.
    void add(const Block &block);
    // Before any page header: the report title when it comes first.
    void addBeforeHeader(const Block &block);
    // The next block starts a new page (nothing happens at the top of a page).
    void breakPage();
    // Places `block` at the bottom of the current page, or of a new page when
    // it does not fit under what is there.
    void addAtBottom(const Block &block);

    int pageNumber() const { return m_firstPage + m_pages.size() - 1; }
    // Whether nothing but the page header is on the current page (also
    // before the first page and after a page break was asked for).
    bool atPageTop() const { return m_pages.isEmpty() || m_pageEmpty || m_breakPending; }
    int pagesUsed() const { return m_pages.size(); }
    int oversized() const { return m_oversized; }
    double remaining() const;  // mm left on the current page
    // Whether `height` mm fit under what is on the current page; at the top
    // of a page everything "fits" (it would not fit anywhere else either).
    bool fits(double height) const { return atPageTop() || height <= remaining() + 1e-6; }

    // The pages, with the footers placed.
    QVector<Page> finish();

private:
    void ensurePage(bool withHeader = true);
    void newPage(bool withHeader = true);
    void place(const Block &block, double y);
    double bottom() const;  // lowest y a band may reach

    PageGeometry m_geometry;
    int m_firstPage;
    PageBand m_header;
    PageBand m_footer;
    double m_footerHeight = 0;
    QVector<Page> m_pages;
    double m_y = 0;
    bool m_pageHasHeader = false;
    bool m_pageEmpty = true;  // nothing but the page header yet
    bool m_breakPending = false;
    int m_oversized = 0;
};

// What a report that runs over more than one page adds to its pages, so that
// no page stands without the document's identification and a list that goes
// on says so where it breaks.
struct PageMarks {
    std::function<Block(int pageNumber)> runningHead;        // top of each page (empty block: none)
    std::function<Block(int pageNumber, int pages)> footer;  // bottom of each page when there are several
    Block continues;                                         // under a list that goes on overleaf
    Block continuation;                                      // over the same list on the next page
};

// A list of rows under a heading.
struct ListBands {
    QVector<Block> lead;     // before the heading, the first time only
    QVector<Block> heading;  // printed before the rows, and again where they continue when repeatHeading
    bool repeatHeading = true;
    QVector<Block> rows;
    int keepLast = 1;      // how many of the last rows stay together with what follows
    double keepAfter = 0;  // mm of what must follow them on the same page (totals, signatures)
};

// Places the list: the heading never ends a page (it goes with the first
// row); a row that does not fit moves to the next page, after
// `marks.continues` here and `marks.continuation` and the heading there; the
// last `keepLast` rows go to the next page together when they do not fit
// with `keepAfter` under them.
void placeList(PageFlow &flow, const ListBands &list, const PageMarks &marks);

}  // namespace report
