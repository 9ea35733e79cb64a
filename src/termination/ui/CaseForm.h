#pragma once

class QWidget;

namespace termination::ui {

// The inputs of one tab of PageControl2, built from the catalogue in its
// order: captions on the controls or beside them, group boxes around the
// grouped ones, and each covering panel stacked over the inputs it covers
// (its page 0 is the panel, its page 1 the inputs). Ungrouped fields go two
// to a line.
QWidget *buildTabForm(int tab, QWidget *parent = nullptr);

}  // namespace termination::ui
