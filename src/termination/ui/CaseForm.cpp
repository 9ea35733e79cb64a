#include "termination/ui/CaseForm.h"

#include "termination/CaseInputs.h"
#include "termination/ui/CaseWidgets.h"

#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace termination::ui {

namespace {

// One line of a form: a label (empty for controls that carry their own
// caption) and one or more cells side by side.
struct Row {
    QString label;
    QList<QWidget *> cells;
    bool wide = false;  // takes the whole line
};

const CoveringPanel *panelCovering(const QString &control)
{
    for (const CoveringPanel &panel : coveringPanels()) {
        if (panel.covers.contains(control))
            return &panel;
    }
    return nullptr;
}

// The file-name edit with its button to choose the file.
QWidget *fileNameCell(QWidget *edit)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    auto *browse = new QToolButton(cell);
    browse->setObjectName(edit->objectName() + QStringLiteral("Procurar"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(QStringLiteral("Escolher o arquivo"));
    layout->addWidget(browse);
    auto *line = qobject_cast<QLineEdit *>(edit);
    QObject::connect(browse, &QToolButton::clicked, edit, [line] {
        // Replacing an existing file is asked when the file is generated.
        const QString chosen = QFileDialog::getSaveFileName(line->window(), QStringLiteral("Nome do arquivo :"),
                                                            line->text(), QStringLiteral("Arquivo XML (*.xml)"),
                                                            nullptr, QFileDialog::DontConfirmOverwrite);
        if (!chosen.isEmpty())
            line->setText(QDir::toNativeSeparators(chosen));
    });
    return cell;
}

Row rowOf(const ControlDef &def)
{
    QWidget *control = createControl(def);
    switch (def.kind) {
    case ControlKind::CheckBox:
    case ControlKind::RadioGroup: return {QString(), {control}, true};
    case ControlKind::ComboBox: return {def.caption, {control}, true};
    case ControlKind::FileNameEdit: return {def.caption, {fileNameCell(control)}, true};
    default: return {def.caption, {control}, false};
    }
}

QWidget *layoutRows(const QVector<Row> &rows, int pairs);

// The panel over its inputs: page 0 covers, page 1 shows them.
QWidget *coveredArea(const CoveringPanel &panel, const QVector<Row> &rows)
{
    auto *stack = new QStackedWidget;
    auto *cover = new QFrame;
    cover->setObjectName(panel.name);
    stack->addWidget(cover);
    stack->addWidget(layoutRows(rows, 1));
    return stack;
}

// The rows of consecutive controls, the covered ones gathered in their
// panel's stack where the first of them stands; consecutive fields with the
// same caption share a line.
QVector<Row> rowsOf(const QVector<const ControlDef *> &defs, bool underPanel = false)
{
    QVector<Row> rows;
    for (int i = 0; i < defs.size(); ++i) {
        const CoveringPanel *panel = underPanel ? nullptr : panelCovering(defs[i]->name);
        if (panel) {
            QVector<const ControlDef *> covered;
            while (i < defs.size() && panelCovering(defs[i]->name) == panel)
                covered << defs[i++];
            --i;
            rows << Row{QString(), {coveredArea(*panel, rowsOf(covered, true))}, true};
            continue;
        }
        Row row = rowOf(*defs[i]);
        if (!row.wide && !rows.isEmpty() && !rows.last().wide && rows.last().label == row.label)
            rows.last().cells << row.cells;
        else
            rows << row;
    }
    return rows;
}

QWidget *cellsOf(const Row &row)
{
    if (row.cells.size() == 1)
        return row.cells.first();
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : row.cells)
        layout->addWidget(w, 1);
    return cell;
}

QWidget *layoutRows(const QVector<Row> &rows, int pairs)
{
    auto *form = new QWidget;
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    const int columns = pairs * 2;
    int line = 0;
    int slot = 0;
    for (const Row &row : rows) {
        if (row.wide) {
            if (slot > 0)
                ++line;
            slot = 0;
            int column = 0;
            if (!row.label.isEmpty())
                grid->addWidget(new QLabel(row.label), line, column++);
            grid->addWidget(cellsOf(row), line, column, 1, columns - column);
            ++line;
            continue;
        }
        auto *label = new QLabel(row.label);
        QWidget *cell = cellsOf(row);
        label->setBuddy(row.cells.first());
        grid->addWidget(label, line, slot * 2);
        grid->addWidget(cell, line, slot * 2 + 1);
        if (++slot == pairs) {
            slot = 0;
            ++line;
        }
    }
    for (int pair = 0; pair < pairs; ++pair)
        grid->setColumnStretch(pair * 2 + 1, 1);
    if (pairs > 1)
        grid->setColumnMinimumWidth(2, 0);
    return form;
}

QWidget *groupBox(const QString &caption, const QVector<const ControlDef *> &defs)
{
    auto *box = new QGroupBox(caption);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(layoutRows(rowsOf(defs), 1));
    layout->addStretch();
    return box;
}

}  // namespace

QWidget *buildTabForm(int tab, QWidget *parent)
{
    QVector<const ControlDef *> defs;
    for (const ControlDef &c : caseControls()) {
        if (c.tab == tab)
            defs << &c;
    }

    auto *form = new QWidget(parent);
    auto *layout = new QVBoxLayout(form);
    QHBoxLayout *groups = nullptr;  // consecutive groups stand side by side
    for (int i = 0; i < defs.size();) {
        const QString group = defs[i]->group;
        QVector<const ControlDef *> block;
        while (i < defs.size() && defs[i]->group == group)
            block << defs[i++];
        if (group.isEmpty()) {
            groups = nullptr;
            layout->addWidget(layoutRows(rowsOf(block), 2));
            continue;
        }
        if (!groups) {
            groups = new QHBoxLayout;
            layout->addLayout(groups);
        }
        groups->addWidget(groupBox(group, block), 1);
    }
    layout->addStretch();
    return form;
}

}  // namespace termination::ui
