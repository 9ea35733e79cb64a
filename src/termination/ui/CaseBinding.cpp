#include "termination/ui/CaseBinding.h"

#include "termination/ui/CaseWidgets.h"

#include <QStackedWidget>
#include <QWidget>

#include <stdexcept>

namespace termination::ui {

namespace {

QWidget *controlOf(const QWidget *page, const QString &name)
{
    QWidget *control = page->findChild<QWidget *>(name);
    if (!control)
        throw std::logic_error(QStringLiteral("A página do caso não tem o controle %1").arg(name).toStdString());
    return control;
}

QStackedWidget *stackOf(const QWidget *page, const QString &panelName)
{
    QWidget *panel = controlOf(page, panelName);
    auto *stack = qobject_cast<QStackedWidget *>(panel->parentWidget());
    if (!stack)
        throw std::logic_error(QStringLiteral("%1 não cobre nada").arg(panelName).toStdString());
    return stack;
}

}  // namespace

void gatherInputs(const QWidget *page, CaseInputs &inputs)
{
    for (const ControlDef &c : caseControls()) {
        if (c.kind != ControlKind::DataField)
            inputs.setValue(c.name, controlValue(controlOf(page, c.name)));
    }
}

void showInputs(const CaseInputs &inputs, QWidget *page)
{
    for (const ControlDef &c : caseControls()) {
        if (c.kind != ControlKind::DataField)
            setControlValue(controlOf(page, c.name), inputs.value(c.name));
    }
    applyCovering(inputs, page);
}

DisplayTexts gatherShown(const QWidget *page)
{
    DisplayTexts shown;
    for (const ControlDef &c : caseControls()) {
        if (c.kind == ControlKind::DataField)
            shown.insert(c.name, controlValue(controlOf(page, c.name)).toString());
    }
    return shown;
}

void showDataFields(const DisplayTexts &shown, QWidget *page)
{
    for (const ControlDef &c : caseControls()) {
        if (c.kind == ControlKind::DataField)
            setControlValue(controlOf(page, c.name), shown.value(c.name));
    }
}

void applyCovering(const CoveringPanel &panel, const CaseInputs &inputs, QWidget *page)
{
    QStackedWidget *stack = stackOf(page, panel.name);
    // Page 0 is the covering panel, page 1 the inputs; covered inputs keep their values.
    stack->setCurrentIndex(isCovered(panel, inputs) ? 0 : 1);
}

void applyCovering(const CaseInputs &inputs, QWidget *page)
{
    for (const CoveringPanel &panel : coveringPanels())
        applyCovering(panel, inputs, page);
}

bool isCovering(const QWidget *page, const QString &panelName)
{
    return stackOf(page, panelName)->currentIndex() == 0;
}

}  // namespace termination::ui
