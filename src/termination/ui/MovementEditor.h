#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;

namespace termination {
class CaseTables;
}

namespace termination::ui {

class TableNavigator;

// Tab "6 - Movimentações": the read-only grid DBGrid4 of JvMovTrabalhador
// and its editing panel: "Motivo" (DBEdit13), "DataMov" (DBEdit14), the list
// "Desc Motivo" (DblMotivoMov: shows the kinds of JvTipoMov, stores the
// chosen code into Motivo) and the navigator. The row's description is
// copied from the kind list when it is stored (JvMovTrabalhadorBeforePost,
// installed on the table).
class MovementEditor : public QWidget {
    Q_OBJECT
public:
    MovementEditor(CaseTables &tables, QWidget *parent = nullptr);

    QTableView *DBGrid4 = nullptr;
    QLineEdit *DBEdit13 = nullptr;
    QLineEdit *DBEdit14 = nullptr;
    QComboBox *DblMotivoMov = nullptr;
    TableNavigator *navigator = nullptr;

    // The editors show the current movement.
    void showCurrentRow();

private:
    void store(const QString &field, const QString &text);
    void DblMotivoMovChange(int item);
    void fillKindList();

    CaseTables &m_tables;
    bool m_showing = false;
};

}  // namespace termination::ui
