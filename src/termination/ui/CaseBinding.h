#pragma once

#include "termination/CaseInputs.h"
#include "termination/CaseLoader.h"

class QWidget;

namespace termination::ui {

// The case page's controls and CaseInputs, matched by objectName: every
// input of the catalogue has one control under `page` with its name.

// Reads every input control into `inputs`.
void gatherInputs(const QWidget *page, CaseInputs &inputs);
// Shows every value of `inputs` in its control, then the covering panels
// that the values call for.
void showInputs(const CaseInputs &inputs, QWidget *page);

// The read-only fields: what they show, by control name, and the reverse.
DisplayTexts gatherShown(const QWidget *page);
void showDataFields(const DisplayTexts &shown, QWidget *page);

// Covers or uncovers the inputs of one panel / of every panel as `inputs` say.
void applyCovering(const CoveringPanel &panel, const CaseInputs &inputs, QWidget *page);
void applyCovering(const CaseInputs &inputs, QWidget *page);
// Whether a panel is covering its inputs now.
bool isCovering(const QWidget *page, const QString &panelName);

}  // namespace termination::ui
