#include "termination/ui/TableGrid.h"

#include "core/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace termination::ui {

namespace {

// Edits a cell as text, "SIM"/"NÃO" from a list, and says so when the
// table refuses the value instead of dropping it quietly.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(core::MemTable &table, QVector<core::MemTableModel::Column> columns, core::Messages &messages,
                 QObject *parent)
        : QStyledItemDelegate(parent), m_table(table), m_columns(std::move(columns)), m_messages(messages)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!isBoolean(index))
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        combo->addItems({QString(), QStringLiteral("SIM"), QStringLiteral("NÃO")});
        return combo;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QString typed;
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            typed = combo->currentText();
        else
            typed = editor->property("text").toString();
        if (typed == index.data(Qt::EditRole).toString())
            return;
        if (!model->setData(index, typed, Qt::EditRole))
            m_messages.error(QStringLiteral("Valor inválido para \"%1\": \"%2\".")
                                 .arg(m_columns.value(index.column()).title, typed));
    }

private:
    bool isBoolean(const QModelIndex &index) const
    {
        const int field = m_table.fieldIndex(m_columns.value(index.column()).field);
        return field >= 0 && m_table.fields()[field].type == core::FieldType::Boolean;
    }

    core::MemTable &m_table;
    QVector<core::MemTableModel::Column> m_columns;
    core::Messages &m_messages;
};

// Editable when `messages` is given: a refused value is told there.
QTableView *tableGrid(const QString &name, core::MemTable &table, const QVector<core::MemTableModel::Column> &columns,
                      core::Messages *messages, QWidget *parent)
{
    const bool editable = messages != nullptr;
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    auto *model = new core::MemTableModel(&table, columns, grid);
    model->setEditable(editable);
    grid->setModel(model);
    if (editable)
        grid->setItemDelegate(new CellDelegate(table, columns, *messages, grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    // Case tables are short: every column fits its texts, the last one takes the rest.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setAlternatingRowColors(true);

    // The table's cursor is the grid's current row, both ways.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [&table](const QModelIndex &current) {
                         if (current.isValid() && current.row() != table.currentRow())
                             core::runHandler([&] { table.setCurrentRow(current.row()); });
                     });
    auto follow = [grid, model, &table] {
        const int row = table.currentRow();
        if (row < 0 || row >= model->rowCount())
            return;
        const QModelIndex current = grid->currentIndex();
        if (!current.isValid() || current.row() != row)
            grid->setCurrentIndex(model->index(row, current.isValid() ? current.column() : 0));
    };
    QObject::connect(&table, &core::MemTable::currentRowChanged, grid, follow);
    QObject::connect(&table, &core::MemTable::reset, grid, follow);
    // A row inserted at the cursor keeps the cursor's index while the grid's row moves down.
    QObject::connect(&table, &core::MemTable::rowInserted, grid, follow);
    QObject::connect(&table, &core::MemTable::rowRemoved, grid, follow);
    return grid;
}

}  // namespace

QTableView *createTableGrid(const QString &name, core::MemTable &table,
                            const QVector<core::MemTableModel::Column> &columns, QWidget *parent)
{
    return tableGrid(name, table, columns, nullptr, parent);
}

QTableView *createEditableTableGrid(const QString &name, core::MemTable &table,
                                    const QVector<core::MemTableModel::Column> &columns, core::Messages &messages,
                                    QWidget *parent)
{
    return tableGrid(name, table, columns, &messages, parent);
}

TableNavigator::TableNavigator(const QString &name, core::MemTable &table, QWidget *parent)
    : QWidget(parent), m_table(table)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto button = [this, layout, &name](QPushButton *&slot, const char *suffix, const QString &text, const QString &tip,
                                        void (TableNavigator::*action)()) {
        slot = new QPushButton(text, this);
        slot->setObjectName(name + QString::fromLatin1(suffix));
        slot->setToolTip(tip);
        layout->addWidget(slot);
        connect(slot, &QPushButton::clicked, this, [this, action] {
            core::runHandler([&] { (this->*action)(); });
            updateButtons();
            emit acted();
        });
    };
    button(btnInsert, "Insert", QStringLiteral("+ Inserir"), QStringLiteral("Inserir registro"),
           &TableNavigator::insertClick);
    button(btnDelete, "Delete", QStringLiteral("- Excluir"), QStringLiteral("Excluir registro"),
           &TableNavigator::deleteClick);
    button(btnPost, "Post", QStringLiteral("Gravar"), QStringLiteral("Gravar registro"), &TableNavigator::postClick);
    button(btnCancel, "Cancel", QStringLiteral("Cancelar"), QStringLiteral("Cancelar edição"),
           &TableNavigator::cancelClick);
    layout->addStretch();
    connect(&table, &core::MemTable::reset, this, &TableNavigator::updateButtons);
    connect(&table, &core::MemTable::rowChanged, this, &TableNavigator::updateButtons);
    connect(&table, &core::MemTable::currentRowChanged, this, &TableNavigator::updateButtons);
    connect(&table, &core::MemTable::rowInserted, this, &TableNavigator::updateButtons);
    connect(&table, &core::MemTable::rowRemoved, this, &TableNavigator::updateButtons);
    updateButtons();
}

void TableNavigator::insertClick()
{
    m_table.insert();
}

void TableNavigator::deleteClick()
{
    if (m_table.state() == core::MemTable::State::Insert)
        m_table.cancel();
    else if (!m_table.isEmpty())
        m_table.remove();
}

void TableNavigator::postClick()
{
    if (m_beforePost)
        m_beforePost();
    if (m_table.state() == core::MemTable::State::Edit || m_table.state() == core::MemTable::State::Insert)
        m_table.post();
}

void TableNavigator::cancelClick()
{
    if (m_table.state() == core::MemTable::State::Edit || m_table.state() == core::MemTable::State::Insert)
        m_table.cancel();
}

void TableNavigator::updateButtons()
{
    const core::MemTable::State state = m_table.state();
    const bool editing = state == core::MemTable::State::Edit || state == core::MemTable::State::Insert;
    btnInsert->setEnabled(m_table.isOpen());
    btnDelete->setEnabled(m_table.isOpen() && !m_table.isEmpty());
    btnPost->setEnabled(editing);
    btnCancel->setEnabled(editing);
}

}  // namespace termination::ui
