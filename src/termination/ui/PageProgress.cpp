#include "termination/ui/PageProgress.h"

#include <QLabel>
#include <QProgressBar>

namespace termination::ui {

namespace {

void step(QProgressBar *bar)
{
    // A bar stops at its maximum, as the old progress bars did.
    bar->setValue(qMin(bar->value() + 1, bar->maximum()));
    bar->repaint();
}

}  // namespace

PageProgress::PageProgress(QLabel *status, QProgressBar *main, QProgressBar *detail)
    : m_status(status), m_main(main), m_detail(detail)
{
}

void PageProgress::status(const QString &text)
{
    m_status->setText(text);
    m_status->repaint();
}

void PageProgress::resetBars(int mainMaximum)
{
    m_main->setMaximum(mainMaximum);
    m_main->setValue(0);
    m_detail->setValue(0);
    m_main->repaint();
    m_detail->repaint();
}

void PageProgress::stepMain()
{
    step(m_main);
}

void PageProgress::resetDetail(int maximum)
{
    m_detail->setMaximum(qMax(maximum, 1));
    m_detail->setValue(0);
    m_detail->repaint();
}

void PageProgress::stepDetail()
{
    step(m_detail);
}

}  // namespace termination::ui
