#pragma once

#include "maintenance/Relations.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStyledItemDelegate>

#include <optional>

namespace core {
class Messages;
}
namespace payroll {
class Table;
}

namespace maintenance::ui {

// The relationship grid over the open HISTFP table: the pay item, its two
// relation codes and their looked-up descriptions. Grid row i is visible
// row i of the table. An edit stays pending on its row until store() (when
// the operator leaves the row); the stored values are always the codes.
class RelationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Codigo, Nome, Homolognet, DescRubrica, Trct, DescRubricaTRCT, ColumnCount };

    RelationModel(payroll::Table &histfp, QObject *parent = nullptr);

    // Rereads the reference tables (pick lists and descriptions), then the
    // pay items; a pending edit is dropped.
    void reload();

    // The codes a column may take: its pick list.
    const QVector<ReferenceCode> &choices(int column) const;

    int pendingRow() const { return m_pendingRow; }
    // Stores the pending edit. Returns the refusal (the row is then back to
    // its stored values), or an empty text.
    QString store();
    // Whether the last store() was refused because the row changed in the
    // file since it was read; the typed value is then still pending.
    bool conflict() const { return m_conflict; }
    // The pay item (HCODIGO) of the pending edit; empty when none.
    QString pendingItem() const;
    // Rereads HISTFP and the reference tables; the pending edit stays on its
    // pay item, shown beside the value now in the file, and is stored when
    // the operator leaves the row.
    void reloadKeepingPending();
    // Drops the pending edit: the row shows its stored values.
    void dropChange();
    // The refusal of the last setData() that returned false.
    const QString &problem() const { return m_problem; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A code for the relation of the column (typed, or picked by its
    // description); a code missing from the reference table is refused.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    struct Item {
        QString hcodigo;
        QString hnome;
        QString homolognet;
        QString trct;
    };
    void readItems();
    QString codeOf(int row, int column) const;
    void dropPending();

    payroll::Table &m_histfp;
    QVector<Item> m_items;
    QVector<ReferenceCode> m_homolognetCodes;
    QVector<ReferenceCode> m_trctCodes;
    QHash<QString, QString> m_homolognetDesc;
    QHash<QString, QString> m_trctDesc;
    int m_pendingRow = -1;
    std::optional<QString> m_pendingHomolognet;
    std::optional<QString> m_pendingTrct;
    QString m_problem;
    bool m_conflict = false;
    bool m_showStored = false;  // the pending row shows the file's value too
};

// Edits a relation: the code columns as typed text, the description columns
// as a pick list of the reference table's descriptions (each with its code,
// since two lines may share a description). A refused value is told through
// `messages` and not taken.
class RelationDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    RelationDelegate(core::Messages &messages, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    core::Messages &m_messages;
};

}  // namespace maintenance::ui
