#pragma once

#include "termination/CaseInputs.h"
#include "termination/CaseLoader.h"
#include "termination/CaseTables.h"
#include "termination/CaseValidation.h"

#include "payroll/Dataset.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace shell {
class WindowHost;
}

namespace termination::ui {

class MonthsTab;
class MovementEditor;

// The termination case page PageArq of the main window: the inputs on the
// nine tabs of PageControl2, the case tables' grids, the button bar, the log
// MLog and the progress area. The handlers only gather the controls into
// CaseInputs, call the case logic and show what it returns. It reaches the
// session, the other page and the boxes through its host only; the program
// places it in the main window with TfoQuiravo::setCasePage().
class CasePage : public QWidget {
    Q_OBJECT
public:
    explicit CasePage(shell::WindowHost &host, QWidget *parent = nullptr);
    ~CasePage() override;

    QTabWidget *PageControl2 = nullptr;
    QWidget *Page0DadosIniciais = nullptr;
    QWidget *TabSheet7 = nullptr;
    QTableView *DBGrid2 = nullptr;        // JVFerias
    QTableView *DBGrid3 = nullptr;        // Jv13SalariosPagos
    QTableView *DBGrid7 = nullptr;        // JvOutrosDescontos, "Outros Descontos"
    MovementEditor *movements = nullptr;  // tab 6
    MonthsTab *months = nullptr;          // tab 7
    QPushButton *Btn_Validar = nullptr;
    QPushButton *Btn_Gerar = nullptr;
    QPushButton *Btn_GerarEsocial = nullptr;  // "Gerar eSocial (S-2299)": the host's eSocial event
    QPushButton *Btn_VisualizarTRCT = nullptr;
    QPushButton *JvXPButton3 = nullptr;  // "Abrir Arquivo": no action
    QPushButton *Btn_voltar = nullptr;
    QPushButton *JvXPButton4 = nullptr;
    QPlainTextEdit *MLog = nullptr;
    QLabel *LStatus = nullptr;
    QProgressBar *JVP1 = nullptr;
    QProgressBar *JVP2 = nullptr;

    // 1 when the last validation blocks generation, else 0.
    int ErrosValidacao = 0;

    // The case as the page holds it now, for the readers (the TRCT window
    // gets it from the program, which holds the page).
    CaseInputs caseInputs() const;  // the controls' values
    void setCaseInputs(const CaseInputs &inputs);
    DisplayTexts caseShown() const;  // the read-only fields' texts
    CaseTables &caseTables() { return m_tables; }
    const LoadedCase &loadedCase() const { return m_loaded; }
    payroll::Query &QDadosSalarios() { return m_QDadosSalarios; }

public slots:
    void JvXPButton2Click();  // "   Selecionar o Funcionario >>" of the employee page
    void Btn_ValidarClick();
    void Btn_GerarClick();
    void Btn_GerarEsocialClick();
    void Btn_voltarClick();
    void Btn_VisualizarTRCTClick();  // the host's TRCT window
    void JvXPButton4Click();
    void btnRubricasMesClick();
    void DBGrid5CellClick();
    void TabSheet7Show();
    void CbxTomadorChange();
    void i_TPCalculoMediasVariaveisDecimoTerceiroClick();
    void i_TPCalculoMediasVariaveisFeriasClick();
    void i_TPCalculoMediasVariaveisAvisoPrevioClick();

private:
    void buildTabs();
    QWidget *buildBottom();
    QWidget *buildButtonBar();
    void connectHandlers();
    void showLoadedCase();
    void showValidation(const ValidationResult &result);
    void enableGeneration(bool enabled);  // "Gerar Arquivo" and the eSocial event go together
    void coverBy(const QString &controlledBy);
    Record currentEmployer() const;

    shell::WindowHost &m_host;
    CaseInputs m_inputs;
    CaseTables m_tables;
    LoadedCase m_loaded;
    payroll::Query m_QDadosSalarios;
    bool m_showing = false;  // values being put into the controls: no change handlers
};

}  // namespace termination::ui
