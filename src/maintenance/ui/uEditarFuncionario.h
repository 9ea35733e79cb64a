#pragma once

#include "payroll/Dataset.h"

#include <QButtonGroup>
#include <QDialog>
#include <QMap>

class QLineEdit;

namespace shell {
class WindowHost;
}

namespace maintenance::ui {

// "Editar Funcionario": the employee's record in CADFUN, edited in place.
// It is left only through "  Salvar" and "  Cancelar"; a value the field
// refuses is told through the host's messages and the editor stays open.
class TfoEditarFuncionario : public QDialog {
    Q_OBJECT
public:
    TfoEditarFuncionario(shell::WindowHost &host, const QString &codfun, QWidget *parent = nullptr);

    void JvXPButton3Click();  // "  Salvar"
    void Btn_ValidarClick();  // "  Cancelar"

    payroll::Table &table() { return Tfuncionario; }

protected:
    void reject() override;  // Esc and the close box do not leave

private:
    void showRow();
    bool gather();  // the typed values into the row; false after telling why not

    shell::WindowHost &m_host;
    payroll::Table Tfuncionario{QStringLiteral("CADFUN")};
    QMap<QString, QLineEdit *> m_edits;  // by field
    QMap<QString, QString> m_shown;      // by field: the text shown on opening
    QButtonGroup m_sexo;
    QButtonGroup m_tipoPag;
    bool m_leaving = false;
};

// Opens the editor on the current employee of the list, modally over the
// main window, and afterwards reopens the list on the same employee.
void openEditarFuncionario(shell::WindowHost &host);

}  // namespace maintenance::ui
