#pragma once

class QTabWidget;

namespace termination::ui {

// Puts the tabs of `tabs` in a column at its left, their captions written
// across as usual: nine long captions do not fit in one row above the page.
void placeTabsAtSide(QTabWidget *tabs);

}  // namespace termination::ui
