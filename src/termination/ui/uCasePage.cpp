#include "termination/ui/uCasePage.h"

#include "termination/CaseQueries.h"
#include "termination/NumberInput.h"
#include "termination/ui/CaseBinding.h"
#include "termination/ui/MonthsTab.h"
#include "termination/ui/PageProgress.h"

#include "homolognet/GenerateFile.h"
#include "homolognet/MonthItems.h"

#include "core/Messages.h"
#include "shell/Session.h"
#include "shell/host/WindowHost.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

// The case page's handlers: gather the controls, call the case logic, show
// what it returns.

namespace termination::ui {

CaseInputs CasePage::caseInputs() const
{
    CaseInputs inputs = m_inputs;
    gatherInputs(this, inputs);
    return inputs;
}

void CasePage::setCaseInputs(const CaseInputs &inputs)
{
    m_inputs = inputs;
    m_showing = true;
    showInputs(m_inputs, this);
    m_showing = false;
}

DisplayTexts CasePage::caseShown() const
{
    return gatherShown(this);
}

Record CasePage::currentEmployer() const
{
    return Record::current(m_host.session().QFilial(), QStringLiteral("Filial"));
}

void CasePage::JvXPButton2Click()
{
    gatherInputs(this, m_inputs);  // the kept inputs carry what the operator typed
    shell::Session &session = m_host.session();
    const CaseSource source{Record::current(session.QFunc(), QStringLiteral("CADFUN")), currentEmployer(),
                            session.companyFolder(), session.settings().programFolder};
    LoadedCase loaded;
    const core::Outcome<core::Done> outcome = loadCase(source, m_inputs, m_tables, loaded);
    for (const QString &finding : outcome.findings())
        m_host.messages().error(finding);
    // Refused on its way, what was done stays done: the page is shown from
    // the moment the union and the service taker were read, as the loading
    // does.
    if (!outcome.refused() || !loaded.shown.isEmpty()) {
        m_loaded = loaded;
        showLoadedCase();
    } else if (!outcome.refusal().isEmpty()) {
        setCaseInputs(m_inputs);
    }
    if (!outcome.refusal().isEmpty())
        m_host.messages().error(outcome.refusal());
}

void CasePage::showLoadedCase()
{
    LStatus->clear();
    JVP1->setValue(0);
    JVP2->setValue(0);
    MLog->clear();
    showDataFields(m_loaded.shown, this);
    setCaseInputs(m_inputs);
    m_host.showCasePage();
    PageControl2->setCurrentWidget(Page0DadosIniciais);
    enableGeneration(false);
    Btn_Validar->setEnabled(true);
}

namespace {

// A number or money text the file could not take stops the button before
// anything runs: the operator is told which control and taken to it.
bool numbersAccepted(const CaseInputs &inputs, CasePage &page, core::Messages &boxes)
{
    const std::optional<RefusedNumber> refused = firstRefusedNumber(inputs);
    if (!refused)
        return true;
    boxes.error(refused->message);
    if (const ControlDef *def = findControl(refused->control))
        page.PageControl2->setCurrentIndex(def->tab);
    if (auto *control = page.findChild<QWidget *>(refused->control))
        control->setFocus();
    return false;
}

}  // namespace

void CasePage::Btn_ValidarClick()
{
    gatherInputs(this, m_inputs);
    if (!numbersAccepted(m_inputs, *this, m_host.messages())) {
        enableGeneration(false);
        return;
    }
    showValidation(validateCase(m_inputs, currentEmployer(), gatherShown(this)));
}

void CasePage::showValidation(const ValidationResult &result)
{
    LStatus->setText(QStringLiteral("..."));
    JVP1->setValue(0);
    JVP2->setValue(0);
    MLog->setPlainText(result.log.join(QLatin1Char('\n')));
    ErrosValidacao = result.errosValidacao;
    enableGeneration(result.generateEnabled);
}

void CasePage::enableGeneration(bool enabled)
{
    Btn_Gerar->setEnabled(enabled);
    Btn_GerarEsocial->setEnabled(enabled);
}

void CasePage::Btn_GerarClick()
{
    gatherInputs(this, m_inputs);
    if (!numbersAccepted(m_inputs, *this, m_host.messages()))
        return;
    const Record employer = currentEmployer();
    const DisplayTexts shown = gatherShown(this);
    const QString employeeCode = shown.value(QStringLiteral("DbeCodFuncionario"));
    homolognet::HomolognetCase homolognetCase{
        m_inputs, m_tables, employer, shown,
        homolognet::monthQueryOf(m_QDadosSalarios, m_host.session().companyFolder(), employeeCode)};
    PageProgress progress(LStatus, JVP1, JVP2);
    homolognet::GenerationHooks hooks;
    hooks.validated = [this](const ValidationResult &result) { showValidation(result); };
    hooks.confirm = [this](const QString &question) { return m_host.messages().question(question); };

    const core::Outcome<homolognet::Generation> outcome = homolognet::generateFile(
        homolognetCase, m_inputs.text(QStringLiteral("eArqXml")), progress, hooks);
    months->showMonthEntries();  // the writing reran the month query
    // The validation's findings are in MLog already; a declined file says nothing.
    if (outcome.refused()) {
        m_host.messages().error(outcome.refusal());
    } else if (outcome->written()) {
        m_host.messages().information(outcome->message);
        m_host.showEmployeePage();
        Btn_voltarClick();
    }
}

// The event runs the same validation again, as "Gerar Arquivo" does; the
// host's eSocial window reads the case from the page.
void CasePage::Btn_GerarEsocialClick()
{
    gatherInputs(this, m_inputs);
    if (!numbersAccepted(m_inputs, *this, m_host.messages()))
        return;
    showValidation(validateCase(m_inputs, currentEmployer(), gatherShown(this)));
    if (ErrosValidacao > 0)
        return;
    m_host.openWindow(shell::WindowAction::EsocialS2299);
}

void CasePage::Btn_voltarClick()
{
    m_tables.closeOnBack();
    m_host.showEmployeePage();
}

void CasePage::Btn_VisualizarTRCTClick()
{
    m_host.openWindow(shell::WindowAction::Trct);
}

void CasePage::JvXPButton4Click()
{
    m_host.mainWindow()->close();
}

void CasePage::btnRubricasMesClick()
{
    const QString mesAno = m_tables.JvDadosFinaceiros.isOpen()
        ? m_tables.JvDadosFinaceiros.text(QStringLiteral("MesAno"))
        : QString();
    const QString employeeCode = gatherShown(this).value(QStringLiteral("DbeCodFuncionario"));
    try {
        openMonthEntries(m_QDadosSalarios, m_host.session().companyFolder(), employeeCode, mesAno);
    } catch (...) {
        months->showMonthEntries();  // the grid must not show rows of a query that failed
        throw;
    }
    months->showMonthEntries();
}

void CasePage::DBGrid5CellClick()
{
    btnRubricasMesClick();
}

void CasePage::TabSheet7Show()
{
    if (!m_tables.JvDadosFinaceiros.isOpen())
        return;
    m_tables.JvDadosFinaceiros.last();
    btnRubricasMesClick();
}

void CasePage::coverBy(const QString &controlledBy)
{
    CaseInputs now = m_inputs;
    gatherInputs(this, now);
    for (const CoveringPanel &panel : coveringPanels()) {
        if (panel.controlledBy == controlledBy)
            applyCovering(panel, now, this);
    }
}

void CasePage::CbxTomadorChange()
{
    coverBy(QStringLiteral("CbxTomador"));
}

void CasePage::i_TPCalculoMediasVariaveisDecimoTerceiroClick()
{
    coverBy(QStringLiteral("i_TPCalculoMediasVariaveisDecimoTerceiro"));
}

void CasePage::i_TPCalculoMediasVariaveisFeriasClick()
{
    coverBy(QStringLiteral("i_TPCalculoMediasVariaveisFerias"));
}

void CasePage::i_TPCalculoMediasVariaveisAvisoPrevioClick()
{
    coverBy(QStringLiteral("i_TPCalculoMediasVariaveisAvisoPrevio"));
}

}  // namespace termination::ui
