#include "termination/ui/MovementEditor.h"

#include "termination/CaseTables.h"
#include "termination/ui/TableGrid.h"

#include "core/Messages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace termination::ui {

MovementEditor::MovementEditor(CaseTables &tables, QWidget *parent) : QWidget(parent), m_tables(tables)
{
    core::MemTable &mov = tables.JvMovTrabalhador;
    DBGrid4 = createTableGrid(QStringLiteral("DBGrid4"), mov,
                              {{QStringLiteral("Motivo"), QStringLiteral("Motivo")},
                               {QStringLiteral("DataMov"), QStringLiteral("DataMov")},
                               {QStringLiteral("DescMotivo"), QStringLiteral("DescMotivo")}},
                              this);

    auto *panel = new QGroupBox(QStringLiteral("Movimentação"), this);
    auto *form = new QFormLayout;
    DBEdit13 = new QLineEdit(panel);
    DBEdit13->setObjectName(QStringLiteral("DBEdit13"));
    DBEdit13->setMaxLength(3);
    DBEdit13->setMaximumWidth(80);
    DBEdit14 = new QLineEdit(panel);
    DBEdit14->setObjectName(QStringLiteral("DBEdit14"));
    DBEdit14->setMaxLength(10);
    DBEdit14->setMaximumWidth(120);
    DBEdit14->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    DblMotivoMov = new QComboBox(panel);
    DblMotivoMov->setObjectName(QStringLiteral("DblMotivoMov"));
    DblMotivoMov->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DblMotivoMov->setMinimumContentsLength(40);
    form->addRow(QStringLiteral("Motivo"), DBEdit13);
    form->addRow(QStringLiteral("DataMov"), DBEdit14);
    form->addRow(QStringLiteral("Desc Motivo"), DblMotivoMov);
    navigator = new TableNavigator(QStringLiteral("DBNavigator1"), mov, panel);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(form);
    panelLayout->addWidget(navigator);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid4, 1);
    layout->addWidget(panel);

    fillKindList();
    connect(DBEdit13, &QLineEdit::textEdited, this,
            [this](const QString &text) { store(QStringLiteral("Motivo"), text); });
    connect(DBEdit14, &QLineEdit::textEdited, this,
            [this](const QString &text) { store(QStringLiteral("DataMov"), text); });
    connect(DblMotivoMov, &QComboBox::activated, this, &MovementEditor::DblMotivoMovChange);
    connect(navigator, &TableNavigator::acted, this, &MovementEditor::showCurrentRow);
    connect(&mov, &core::MemTable::reset, this, &MovementEditor::showCurrentRow);
    connect(&mov, &core::MemTable::currentRowChanged, this, &MovementEditor::showCurrentRow);
    connect(&mov, &core::MemTable::rowRemoved, this, &MovementEditor::showCurrentRow);
    connect(&mov, &core::MemTable::rowInserted, this, &MovementEditor::showCurrentRow);
    showCurrentRow();
}

void MovementEditor::fillKindList()
{
    // JvTipoMov is filled once with the window and never changes.
    core::MemTable &kinds = m_tables.JvTipoMov;
    DblMotivoMov->clear();
    for (int row = 0; row < kinds.rowCount(); ++row)
        DblMotivoMov->addItem(kinds.valueAt(row, QStringLiteral("DescMotivo")).toString(),
                              kinds.valueAt(row, QStringLiteral("CodMotivos")).toString());
    DblMotivoMov->view()->setMinimumWidth(DblMotivoMov->view()->sizeHintForColumn(0) + 24);
}

void MovementEditor::showCurrentRow()
{
    const core::MemTable &mov = m_tables.JvMovTrabalhador;
    m_showing = true;
    // While a row goes away the cursor may still point past the end.
    const bool hasRow = mov.isOpen() && mov.currentRow() >= 0 && mov.currentRow() < mov.rowCount();
    const QString motivo = hasRow ? mov.text(QStringLiteral("Motivo")) : QString();
    DBEdit13->setText(motivo);
    DBEdit14->setText(hasRow ? mov.text(QStringLiteral("DataMov")) : QString());
    DblMotivoMov->setCurrentIndex(motivo.isEmpty() ? -1 : DblMotivoMov->findData(motivo));
    m_showing = false;
}

void MovementEditor::store(const QString &field, const QString &text)
{
    if (m_showing)
        return;
    core::runHandler([&] {
        core::MemTable &mov = m_tables.JvMovTrabalhador;
        // Typing into an empty table starts a new movement, as a data-bound edit does.
        if (mov.isEmpty())
            mov.insert();
        if (field == QLatin1String("Motivo")) {
            // "P1" is the kind "P1 ": the row takes the code as the kind list
            // holds it, the edit keeps what was typed.
            mov.setValue(field, movementKindCode(m_tables.JvTipoMov, text));
            m_showing = true;
            DblMotivoMov->setCurrentIndex(DblMotivoMov->findData(mov.text(field)));
            m_showing = false;
        } else {
            mov.setValue(field, text);
        }
    });
    navigator->updateButtons();
}

void MovementEditor::DblMotivoMovChange(int item)
{
    if (m_showing || item < 0)
        return;
    const QString code = DblMotivoMov->itemData(item).toString();
    store(QStringLiteral("Motivo"), code);
    DBEdit13->setText(code);
}

}  // namespace termination::ui
