#pragma once

#include "core/MemTable.h"
#include "core/MemTableModel.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace core {
class Messages;
}
class QTableView;

namespace termination::ui {

// A read-only grid over a case table, named `name`, showing `columns`. The
// grid's current row and the table's cursor move together.
QTableView *createTableGrid(const QString &name, core::MemTable &table,
                            const QVector<core::MemTableModel::Column> &columns, QWidget *parent = nullptr);
// The same, editable: a typed value the field cannot take (a text that is
// not a date or an amount) is refused through `messages` (the window
// host's); "SIM"/"NÃO" fields are chosen from a list.
QTableView *createEditableTableGrid(const QString &name, core::MemTable &table,
                                    const QVector<core::MemTableModel::Column> &columns, core::Messages &messages,
                                    QWidget *parent = nullptr);

// The navigator of a table: insert, delete, post and cancel, enabled as the
// table's state allows. `beforeWrite` runs before post (an editor puts its
// texts into the row); every action is run as a handler, its failure shown.
class TableNavigator : public QWidget {
    Q_OBJECT
public:
    TableNavigator(const QString &name, core::MemTable &table, QWidget *parent = nullptr);
    void setBeforePost(std::function<void()> beforePost) { m_beforePost = std::move(beforePost); }

    void insertClick();
    void deleteClick();
    void postClick();
    void cancelClick();
    void updateButtons();

    QPushButton *btnInsert = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnPost = nullptr;
    QPushButton *btnCancel = nullptr;

signals:
    void acted();  // after each action: editors show the current row again

private:
    core::MemTable &m_table;
    std::function<void()> m_beforePost;
};

}  // namespace termination::ui
