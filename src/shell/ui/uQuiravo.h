#pragma once

#include "uLogin.h"

#include "shell/host/WindowRoutes.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace shell {

class EmployeePage;

// The main window and the window host: the employee page (PageFunc) and the
// termination case page (PageArq), one tab shown at a time. It holds the
// program's session and hands itself, as a WindowHost, to every page and
// window it opens; the windows behind its buttons come from the
// subsystems' window libraries through setWindow().
class TfoQuiravo : public QMainWindow, public WindowHost {
    Q_OBJECT
public:
    explicit TfoQuiravo(Session &session, QWidget *parent = nullptr);
    ~TfoQuiravo() override;

    // WindowHost
    Session &session() override { return m_session; }
    void showEmployeePage() override;
    void showCasePage() override;
    void openWindow(WindowAction action) override;
    core::Messages &messages() override;
    QWidget *mainWindow() override { return this; }

    // Set up once at start by the program.
    // The window that opens for the action (see WindowRoutes).
    void setWindow(WindowAction action, OpenWindow open) { m_routes.set(action, std::move(open)); }
    // Places the case page in PageArq (it takes ownership); `load` is its
    // loading, run by "   Selecionar o Funcionario >>".
    void setCasePage(QWidget *page, std::function<void()> load);

    QTabWidget *PageControl1() const { return m_pageControl; }
    QWidget *PageFunc() const { return m_pageFunc; }
    QWidget *PageArq() const { return m_pageArq; }
    EmployeePage *employeePage() const { return m_employees; }

    TfoLogin *foLogin() const { return m_login; }  // the last base-selection window
    bool programEnded() const { return m_programEnded; }

public slots:
    void FormCreate();
    void FormShow();
    void JvXPButton7Click();  // "  Pesquisar"
    void JvXPButton2Click();  // "   Selecionar o Funcionario >>": the case page's loading
    void JvXPButton1Click();  // "Editar Funcionario"
    void JvXPButton5Click();  // "Tab Relacionamento"
    void JvXPButton8Click();  // "  Gerar Dirf"
    void JvXPButton6Click();  // "  Sair" of the employee page

protected:
    void showEvent(QShowEvent *event) override;

private:
    void endProgram();
    void showBaseInStatusBar();

    Session &m_session;
    WindowRoutes m_routes;
    QTabWidget *m_pageControl = nullptr;
    QWidget *m_pageFunc = nullptr;
    QWidget *m_pageArq = nullptr;
    QVBoxLayout *m_pageArqLayout = nullptr;
    EmployeePage *m_employees = nullptr;
    QLabel *m_baseLabel = nullptr;
    QPointer<TfoLogin> m_login;
    std::function<void()> m_caseLoader;
    bool m_shown = false;
    bool m_programEnded = false;
};

}  // namespace shell
