#pragma once

#include "payroll/Dataset.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace core {
class Messages;
}

namespace shell {

class Session;

// The base-selection window: the operator picks a company of the payroll's
// register, checks its folder ("Ok"), picks a branch and logs in, which
// points the main window's QFunc and QFilial at that folder.
class TfoLogin : public QDialog {
    Q_OBJECT
public:
    // How the window was left: logged in, ended the program ("  Sair"), or
    // closed by its close box (no base chosen).
    enum class Outcome { Closed, LoggedIn, EndProgram };

    // `messages`: the boxes of the window host that opens it.
    TfoLogin(Session &session, core::Messages &messages, QWidget *parent = nullptr);
    ~TfoLogin() override;

    Outcome outcome() const { return m_outcome; }
    payroll::Table &tbEmpresaFolha() { return m_empresas; }

public slots:
    void FormShow();
    void DblEmpresaClick();
    void Button1Click();
    void btnLoginClick();
    void JvXPButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void eDirBaseWorkKeyPress(QKeyEvent *event, bool &handled);
    void DblFilialKeyPress(QKeyEvent *event, bool &handled);
    void browseFolder();
    void fillCompanies();
    void fillBranches();

    Session &m_session;
    core::Messages &m_messages;
    payroll::Table m_empresas;
    Outcome m_outcome = Outcome::Closed;

    QComboBox *DblEmpresa = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *eDirBaseWork = nullptr;
    QComboBox *DblFilial = nullptr;
    QPushButton *btnLogin = nullptr;
    QPushButton *JvXPButton2 = nullptr;
};

}  // namespace shell
