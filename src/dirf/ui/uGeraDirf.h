#pragma once

#include "dirf/DirfInputs.h"
#include "dirf/ThirdParties.h"

#include "core/MemTable.h"
#include "core/Money.h"
#include "payroll/Dataset.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QWidget;

namespace report {
struct Document;
}

namespace shell {
class WindowHost;
}

namespace dirf::ui {

class CpfFilterModel;
class RecipientPanel;

// Opens the DIRF window modally over the main window ("  Gerar Dirf").
void openGeraDirf(shell::WindowHost &host);

// The DIRF window: the declaration's inputs, the employee list by CPF, the
// collection of the year's values ("Obter dados"), their check panel and
// the file ("Gerar Arquivo"). The work is done by the dirf library; the
// window gathers its controls into DeclarationInputs and shows the results.
class TfoGeraDirf : public QDialog {
    Q_OBJECT
public:
    explicit TfoGeraDirf(shell::WindowHost &host, QWidget *parent = nullptr);
    ~TfoGeraDirf() override;

    core::MemTable &JvFuncionarios() { return *m_funcionarios; }
    core::MemTable &TmpValoresExportar() { return *m_valores; }
    payroll::Query &QResponsavel() { return m_responsavel; }
    QString nCodAMS_PSE() const;
    core::Money wSomaTotalPSE() const { return m_somaTotalPSE; }
    // The controls' values, as the collection and the writer read them.
    DeclarationInputs inputs() const;
    // The recipients, pension entity and health-plan operator: those kept
    // for the company with what is typed now.
    ThirdParties parties() const;

public slots:
    // The base-year prompt, the default file and the employee list; false
    // when the window closes for want of a year.
    bool FormShow();
    void eAnoBaseChange();
    void JvXPButton2Click();  // "Marcar todos"
    void JvXPButton3Click();  // "Desarcar todos"
    void SelecionarTodos1Click();
    void DesmarcarTodos1Click();
    void Dbg_foGeraDirfDblClick();
    void JvXPButton1Click();  // "  Voltar"
    void chkRetificadoraClick();
    void chkResp_SitEspecialClick();
    void chkDeclarantePlanoPrivSaudeAsstSaudeClick();
    void BotaoObterDadosClick();
    void BotaoGerarArquivoClick();
    // "Informes de Rendimentos": the selected employees' income statements
    // from the collected values, in a print preview.
    void BotaoInformesClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildDeclaration();
    QWidget *buildEmployees();
    QWidget *buildCheckPanel();
    void showCheckPanel(bool shown);
    void browseFile();
    QString cgc() const;
    void keepRecipient();          // the check panel's recipient into m_parties
    void showRecipientIfNeeded();  // the recipient box while the employee has alimony
    QWidget *buildOperatorRow();
    QWidget *buildPensionRow();

    shell::WindowHost &m_host;
    std::unique_ptr<core::MemTable> m_funcionarios;
    std::unique_ptr<core::MemTable> m_valores;
    payroll::Query m_responsavel;
    QString m_codAns;
    ThirdParties m_parties;  // kept beside the company's tables
    QString m_partiesError;
    QString m_confereCpf;  // the employee of the check panel
    core::Money m_somaTotalPSE;
    bool m_shown = false;
    bool m_proposing = false;      // the base year is filling the inputs that follow from it
    bool m_collectedCash = false;  // the last collection was on the cash basis

public:
    // Shows the statements (title, proposed PDF name): the print preview
    // with the host's messages; tests look at the pages instead.
    std::function<void(const report::Document &, const QString &, const QString &)> showStatements;

public:
    // Controls, by their names.
    QGroupBox *GroupDeclaracao = nullptr;
    QGroupBox *GroupDeclarante = nullptr;
    QLineEdit *eAnoBase = nullptr;
    QLineEdit *eAnoReferencia = nullptr;
    QLabel *LIdentificadorEstrutura = nullptr;
    QLineEdit *eIdentificadorEstrutura = nullptr;
    QLineEdit *eArq = nullptr;
    QLineEdit *eftMesFiltroTeste = nullptr;
    QCheckBox *chkRegimedeCaixa = nullptr;
    QCheckBox *chkRetificadora = nullptr;
    QLineEdit *eNumReciboRetifica = nullptr;
    QComboBox *DblResponsavel = nullptr;
    QLineEdit *eCpfDeclarante = nullptr;
    QComboBox *CbxNaturezaDeclarante = nullptr;
    QCheckBox *chkResp_SitEspecial = nullptr;
    QLabel *LDataSitEspecial = nullptr;
    QLineEdit *eResp_DataSitEspecial = nullptr;
    QLineEdit *eTetoMinimo = nullptr;
    QCheckBox *chkSocioSCP = nullptr;
    QCheckBox *chkDeclaranteDespCredJud = nullptr;
    QCheckBox *chkDeclaranteInstAdmIntermFundoClubeInvest = nullptr;
    QCheckBox *chkDeclaranteRendPagosResDomExterior = nullptr;
    QCheckBox *chkDeclarantePlanoPrivSaudeAsstSaude = nullptr;
    QCheckBox *chkPagamentoOlimp2016 = nullptr;
    QWidget *POperadoraPSE = nullptr;  // shown with the health-plan box
    QLineEdit *ePseCnpj = nullptr;
    QLineEdit *ePseNome = nullptr;
    QLineEdit *eAnsPSE = nullptr;
    QLineEdit *ePrevCnpj = nullptr;  // the private pension entity
    QLineEdit *ePrevNome = nullptr;
    QGroupBox *GroupFuncionarios = nullptr;
    QTableView *Dbg_foGeraDirf = nullptr;
    QWidget *PConfereValoresFunc = nullptr;
    QLabel *LFuncionarioConfere = nullptr;
    RecipientPanel *PAlimentando = nullptr;
    QTableView *DbgConfere = nullptr;
    CpfFilterModel *m_confereFilter = nullptr;
    QLabel *LView_RendTrib = nullptr;
    QLabel *LView_PrevOfic = nullptr;
    QLabel *LView_PrevPrivFapi = nullptr;
    QLabel *LView_Depend = nullptr;
    QLabel *LView_PenAlim = nullptr;
    QLabel *LView_ImpRet = nullptr;
    QLabel *LView_PSE = nullptr;
    QPushButton *JvXPButton1 = nullptr;
    QWidget *StatusArea = nullptr;
    QProgressBar *Pb1 = nullptr;
    QProgressBar *Pb2 = nullptr;
    QLabel *LStatus = nullptr;
    QWidget *ButtonRow = nullptr;
    QPushButton *JvXPButton2 = nullptr;
    QPushButton *JvXPButton3 = nullptr;
    QPushButton *BotaoObterDados = nullptr;
    QPushButton *BotaoGerarArquivo = nullptr;
    QPushButton *BotaoInformes = nullptr;
    QPushButton *JvXPButton4 = nullptr;
};

}  // namespace dirf::ui
