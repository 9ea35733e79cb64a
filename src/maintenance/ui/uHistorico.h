#pragma once

#include "maintenance/ChangeHistory.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace shell {
class WindowHost;
}

namespace maintenance::ui {

// "Histórico de alterações": every change Quiravo wrote to the company's
// payroll tables, newest first, and "Desfazer" for the one selected.
class TfoHistorico : public QDialog {
    Q_OBJECT
public:
    TfoHistorico(shell::WindowHost &host, QWidget *parent = nullptr);

    void reload();
    void btnDesfazerClick();  // the selected change, after a question
    bool changedTables() const { return m_changed; }

private:
    void updateButtons();

    shell::WindowHost &m_host;
    QTableWidget *m_grid = nullptr;
    QPushButton *btnDesfazer = nullptr;
    QVector<HistoryLine> m_lines;
    bool m_changed = false;
};

// Opens the history modally over the main window; after an undo the
// employee list is read again.
void openHistorico(shell::WindowHost &host);

}  // namespace maintenance::ui
