#include "termination/ui/SideTabs.h"

#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

namespace termination::ui {

namespace {

// Draws the tab captions of a side tab bar horizontally, left aligned.
class SideTabStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_TabBarTab) {
            s.transpose();
            s.rwidth() += 12;
        }
        return s;
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_TabBarTabLabel) {
            if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
                QStyleOptionTab across(*tab);
                across.shape = QTabBar::RoundedNorth;
                across.rect.adjust(8, 0, 0, 0);
                QProxyStyle::drawItemText(painter, across.rect, Qt::AlignLeft | Qt::AlignVCenter, across.palette,
                                          across.state & State_Enabled, across.text, QPalette::WindowText);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

void placeTabsAtSide(QTabWidget *tabs)
{
    tabs->setTabPosition(QTabWidget::West);
    auto *style = new SideTabStyle;
    style->setParent(tabs->tabBar());
    tabs->tabBar()->setStyle(style);
    tabs->tabBar()->setExpanding(false);
}

}  // namespace termination::ui
