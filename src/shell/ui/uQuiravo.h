#pragma once

#include "uLogin.h"

#include "payroll/Dataset.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace shell {

class EmployeePage;
class Session;

// The main window: the employee page (PageFunc) and the termination case
// page (PageArq), one tab shown at a time. It holds the program's session;
// every other window reads the company folder, the chosen branch (QFilial)
// and the current employee (QFunc) from here when it runs.
class TfoQuiravo : public QMainWindow {
    Q_OBJECT
public:
    explicit TfoQuiravo(Session &session, QWidget *parent = nullptr);
    ~TfoQuiravo() override;

    Session &session() { return m_session; }
    payroll::Query &QFilial();
    payroll::Query &QFunc();
    QString companyFolder() const;

    QTabWidget *PageControl1() const { return m_pageControl; }
    QWidget *PageFunc() const { return m_pageFunc; }
    QWidget *PageArq() const { return m_pageArq; }
    EmployeePage *employeePage() const { return m_employees; }
    // Places the case page's content in PageArq (it takes ownership).
    void setCasePage(QWidget *content);
    // The case page's loading, run by "   Selecionar o Funcionario >>".
    void setCaseLoader(std::function<void()> loader) { m_caseLoader = std::move(loader); }
    // Shows one page and its tab, hiding the other's tab.
    void showEmployeePage();
    void showCasePage();

    TfoLogin *foLogin() const { return m_login; }  // the last base-selection window
    bool programEnded() const { return m_programEnded; }

    void AbrirQueryFuncionario(const QString &filtroCodigo, const QString &filtroNome, const QString &campoOrdem);

public slots:
    void FormCreate();
    void FormShow();
    void JvXPButton7Click();  // "  Pesquisar"
    void JvXPButton2Click();  // "   Selecionar o Funcionario >>": the case loading connects here
    void JvXPButton1Click();  // "Editar Funcionario"
    void JvXPButton5Click();  // "Tab Relacionamento"
    void JvXPButton8Click();  // "  Gerar Dirf"
    void JvXPButton6Click();  // "  Sair" of the employee page
    void JvXPButton4Click();  // "   Sair" of the case page

protected:
    void showEvent(QShowEvent *event) override;

private:
    void endProgram();
    void showBaseInStatusBar();

    Session &m_session;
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
