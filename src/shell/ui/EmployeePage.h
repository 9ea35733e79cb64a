#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

namespace shell {

class DatasetModel;
class Session;

// The controls of the employee page (PageFunc): the search edits, the grid
// over QFunc and the action buttons. The grid follows QFunc whenever the
// session says it changed, and moving in the grid moves QFunc's cursor, so
// the selected row is the current employee. The handlers live in the main
// window.
class EmployeePage : public QWidget {
    Q_OBJECT
public:
    EmployeePage(Session &session, QWidget *parent = nullptr);

    QLineEdit *ePesqCodigoFunc = nullptr;
    QLineEdit *ePesqNomeFunc = nullptr;
    QPushButton *JvXPButton7 = nullptr;  // "  Pesquisar"
    QTableView *DBGrid1 = nullptr;
    QPushButton *JvXPButton2 = nullptr;   // "   Selecionar o Funcionario >>"
    QPushButton *JvXPButton1 = nullptr;   // "Editar Funcionario"
    QPushButton *JvXPButton5 = nullptr;   // "Tab Relacionamento"
    QPushButton *JvXPButton8 = nullptr;   // "  Gerar Dirf"
    QPushButton *btnHistorico = nullptr;  // "Histórico de alterações"
    QPushButton *JvXPButton6 = nullptr;   // "  Sair"

    void ePesqCodigoFuncEnter();
    void ePesqNomeFuncEnter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followQFunc();
    void moveQFunc(int row);

    Session &m_session;
    DatasetModel *m_model = nullptr;
    bool m_following = false;
};

}  // namespace shell
