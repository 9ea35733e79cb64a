#include "termination/ui/uCasePage.h"

#include "termination/CaseQueries.h"
#include "termination/ui/CaseBinding.h"
#include "termination/ui/CaseForm.h"
#include "termination/ui/CaseWidgets.h"
#include "termination/ui/MonthsTab.h"
#include "termination/ui/MovementEditor.h"
#include "termination/ui/PageProgress.h"
#include "termination/ui/SideTabs.h"
#include "termination/ui/TableGrid.h"

#include "homolognet/GenerateFile.h"
#include "homolognet/MonthItems.h"

#include "shell/Messages.h"
#include "shell/QtMessages.h"
#include "shell/Session.h"
#include "shell/uQuiravo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace termination::ui {

namespace {

const QString kTomador = QStringLiteral("CbxTomador");

QWidget *scrolled(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    return area;
}

// A case table's grid with its navigator under it.
QWidget *gridWithNavigator(QTableView *grid, core::MemTable &table, const QString &navigatorName)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(grid, 1);
    layout->addWidget(new TableNavigator(navigatorName, table, box));
    return box;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(120);
    return b;
}

}  // namespace

CasePage::CasePage(shell::TfoQuiravo &window, QWidget *parent) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("CasePage"));
    // Read-only fields look it, so the operator sees at once what can be typed.
    setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background: palette(window); }"));
    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    placeTabsAtSide(PageControl2);
    buildTabs();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl2, 1);
    layout->addWidget(buildBottom());
    layout->addWidget(buildButtonBar());

    showDataFields(DisplayTexts(), this);
    showInputs(m_inputs, this);
    connectHandlers();
}

CasePage::~CasePage() = default;

void CasePage::buildTabs()
{
    const QStringList &captions = caseTabCaptions();
    auto addTab = [this, &captions](int tab, const char *name, QWidget *content) {
        content->setObjectName(QString::fromLatin1(name));
        PageControl2->addTab(content, captions[tab]);
        return content;
    };
    Page0DadosIniciais = addTab(0, "Page0DadosIniciais", scrolled(buildTabForm(0)));
    addTab(1, "TabSheet1", scrolled(buildTabForm(1)));
    addTab(2, "TabSheet2", scrolled(buildTabForm(2)));
    addTab(3, "TabSheet3", scrolled(buildTabForm(3)));

    DBGrid2 = createTableGrid(QStringLiteral("DBGrid2"), m_tables.JVFerias,
                              {{QStringLiteral("DataInicioPerAquis"), QStringLiteral("Inicio Periodo Aquis.")},
                               {QStringLiteral("DataFinalPerAquis"), QStringLiteral("Final Periodo Aquis.")},
                               {QStringLiteral("Quitacao"), QStringLiteral("Quitação")}},
                              true);
    addTab(4, "TabSheet4", gridWithNavigator(DBGrid2, m_tables.JVFerias, QStringLiteral("NavFerias")));
    DBGrid3 = createTableGrid(QStringLiteral("DBGrid3"), m_tables.Jv13SalariosPagos,
                              {{QStringLiteral("Ano"), QStringLiteral("Ano")},
                               {QStringLiteral("13salarioPago"), QStringLiteral("13º Salário Pago")},
                               {QStringLiteral("ValorPago"), QStringLiteral("Valor Pago")}},
                              true);
    addTab(5, "TabSheet5", gridWithNavigator(DBGrid3, m_tables.Jv13SalariosPagos, QStringLiteral("Nav13Salarios")));
    movements = new MovementEditor(m_tables);
    addTab(6, "TabSheet6", movements);
    months = new MonthsTab(m_tables, m_QDadosSalarios);
    TabSheet7 = addTab(7, "TabSheet7", months);

    auto *discounts = new QWidget;
    auto *discountsLayout = new QVBoxLayout(discounts);
    discountsLayout->addWidget(buildTabForm(8));
    auto *others = new QGroupBox(QStringLiteral("Outros Descontos"), discounts);
    DBGrid7 = createTableGrid(QStringLiteral("DBGrid7"), m_tables.JvOutrosDescontos,
                              {{QStringLiteral("CodDescontoOutros"), QStringLiteral("Codigo")},
                               {QStringLiteral("Rubrica"), QStringLiteral("Descrição")},
                               {QStringLiteral("ValorDescontoOutros"), QStringLiteral("Valor")},
                               {QStringLiteral("IndicadorIncideTrib"), QStringLiteral("Tributação")}},
                              true);
    auto *othersLayout = new QVBoxLayout(others);
    othersLayout->addWidget(gridWithNavigator(DBGrid7, m_tables.JvOutrosDescontos, QStringLiteral("NavOutrosDescontos")));
    discountsLayout->addWidget(others, 1);
    addTab(8, "TabSheet8", discounts);
}

QWidget *CasePage::buildBottom()
{
    auto *bottom = new QWidget(this);
    auto *layout = new QHBoxLayout(bottom);
    layout->setContentsMargins(0, 0, 0, 0);
    MLog = new QPlainTextEdit(bottom);
    MLog->setObjectName(QStringLiteral("MLog"));
    MLog->setReadOnly(true);
    MLog->setFixedHeight(MLog->fontMetrics().lineSpacing() * 7 + 12);
    layout->addWidget(MLog, 3);

    auto *progress = new QGroupBox(QStringLiteral("Progresso :"), bottom);
    auto *progressLayout = new QVBoxLayout(progress);
    JVP1 = new QProgressBar(progress);
    JVP1->setObjectName(QStringLiteral("JVP1"));
    JVP2 = new QProgressBar(progress);
    JVP2->setObjectName(QStringLiteral("JVP2"));
    for (QProgressBar *bar : {JVP1, JVP2}) {
        bar->setValue(0);
        bar->setTextVisible(false);
        progressLayout->addWidget(bar);
    }
    LStatus = new QLabel(QStringLiteral("..."), progress);
    LStatus->setObjectName(QStringLiteral("LStatus"));
    LStatus->setWordWrap(true);
    LStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    progressLayout->addWidget(LStatus);
    progressLayout->addStretch();
    layout->addWidget(progress, 2);
    return bottom;
}

QWidget *CasePage::buildButtonBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    Btn_Validar = button("Btn_Validar", QStringLiteral("  Validar"), bar);
    Btn_Gerar = button("Btn_Gerar", QStringLiteral("Gerar Arquivo"), bar);
    Btn_Gerar->setEnabled(false);
    Btn_VisualizarTRCT = button("Btn_VisualizarTRCT", QStringLiteral("  Termo Rescisão"), bar);
    JvXPButton3 = button("JvXPButton3", QStringLiteral("Abrir Arquivo"), bar);
    JvXPButton3->setEnabled(false);
    Btn_voltar = button("Btn_voltar", QStringLiteral("<< Voltar"), bar);
    JvXPButton4 = button("JvXPButton4", QStringLiteral("   Sair"), bar);
    for (QPushButton *b : {Btn_Validar, Btn_Gerar, Btn_VisualizarTRCT, JvXPButton3})
        layout->addWidget(b);
    layout->addStretch();
    layout->addWidget(Btn_voltar);
    layout->addWidget(JvXPButton4);
    return bar;
}

void CasePage::connectHandlers()
{
    using shell::onClick;
    onClick(Btn_Validar, [this] { Btn_ValidarClick(); });
    onClick(Btn_Gerar, [this] { Btn_GerarClick(); });
    onClick(Btn_VisualizarTRCT, [this] { Btn_VisualizarTRCTClick(); });
    onClick(Btn_voltar, [this] { Btn_voltarClick(); });
    onClick(JvXPButton4, [this] { JvXPButton4Click(); });
    onClick(months->btnRubricasMes, [this] { btnRubricasMesClick(); });
    connect(months->DBGrid5, &QTableView::clicked, this, [this] { shell::runHandler([this] { DBGrid5CellClick(); }); });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl2->currentWidget() == TabSheet7)
            shell::runHandler([this] { TabSheet7Show(); });
    });
    connect(findChild<QComboBox *>(kTomador), &QComboBox::currentTextChanged, this, [this] {
        if (!m_showing)
            CbxTomadorChange();
    });
    const QVector<QPair<const char *, void (CasePage::*)()>> methods = {
        {"i_TPCalculoMediasVariaveisDecimoTerceiro", &CasePage::i_TPCalculoMediasVariaveisDecimoTerceiroClick},
        {"i_TPCalculoMediasVariaveisFerias", &CasePage::i_TPCalculoMediasVariaveisFeriasClick},
        {"i_TPCalculoMediasVariaveisAvisoPrevio", &CasePage::i_TPCalculoMediasVariaveisAvisoPrevioClick},
    };
    for (const auto &[name, handler] : methods)
        connect(findChild<RadioGroup *>(QString::fromLatin1(name)), &RadioGroup::clicked, this,
                [this, handler = handler] { (this->*handler)(); });
}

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
    return Record::current(m_window.QFilial(), QStringLiteral("Filial"));
}

void CasePage::JvXPButton2Click()
{
    gatherInputs(this, m_inputs);  // the kept inputs carry what the operator typed
    const CaseSource source{Record::current(m_window.QFunc(), QStringLiteral("CADFUN")), currentEmployer(),
                            m_window.companyFolder(), m_window.session().settings().programFolder};
    LoadedCase loaded;
    LoadStatus status = LoadStatus::Loaded;
    try {
        status = loadCase(source, m_inputs, m_tables, loaded, [](const QString &m) { shell::messages().error(m); });
    } catch (...) {
        // What was done stays done; the page is shown from the moment the
        // union and the service taker were read, as the loading does.
        if (!loaded.shown.isEmpty()) {
            m_loaded = loaded;
            showLoadedCase();
        } else {
            setCaseInputs(m_inputs);
        }
        throw;
    }
    if (status == LoadStatus::Loaded) {
        m_loaded = loaded;
        showLoadedCase();
    }
}

void CasePage::showLoadedCase()
{
    LStatus->clear();
    JVP1->setValue(0);
    JVP2->setValue(0);
    MLog->clear();
    showDataFields(m_loaded.shown, this);
    setCaseInputs(m_inputs);
    m_window.showCasePage();
    PageControl2->setCurrentWidget(Page0DadosIniciais);
    Btn_Gerar->setEnabled(false);
    Btn_Validar->setEnabled(true);
}

void CasePage::Btn_ValidarClick()
{
    gatherInputs(this, m_inputs);
    showValidation(validateCase(m_inputs, currentEmployer(), gatherShown(this)));
}

void CasePage::showValidation(const ValidationResult &result)
{
    LStatus->setText(QStringLiteral("..."));
    JVP1->setValue(0);
    JVP2->setValue(0);
    MLog->setPlainText(result.log.join(QLatin1Char('\n')));
    ErrosValidacao = result.errosValidacao;
    Btn_Gerar->setEnabled(result.gerarEnabled);
}

void CasePage::Btn_GerarClick()
{
    gatherInputs(this, m_inputs);
    const Record employer = currentEmployer();
    const DisplayTexts shown = gatherShown(this);
    const QString employeeCode = shown.value(QStringLiteral("DbeCodFuncionario"));
    homolognet::HomolognetCase homolognetCase{m_inputs, m_tables, employer, shown,
                                              [this, employeeCode](const QString &mesAno) {
                                                  openMonthEntries(m_QDadosSalarios, m_window.companyFolder(),
                                                                   employeeCode, mesAno);
                                                  return homolognet::monthItemsOf(m_QDadosSalarios);
                                              }};
    PageProgress progress(LStatus, JVP1, JVP2);
    homolognet::GenerationHooks hooks;
    hooks.validated = [this](const ValidationResult &result) { showValidation(result); };
    hooks.confirm = [](const QString &question) { return shell::messages().question(question); };

    const homolognet::GenerationResult result =
        homolognet::generateFile(homolognetCase, m_inputs.text(QStringLiteral("eArqXml")), progress, hooks);
    months->showMonthEntries();  // the writing reran the month query
    switch (result.status) {
    case homolognet::GenerationStatus::Written:
        shell::messages().information(result.message);
        m_window.showEmployeePage();
        Btn_voltarClick();
        break;
    case homolognet::GenerationStatus::Failed: shell::messages().error(result.message); break;
    case homolognet::GenerationStatus::Invalid:
    case homolognet::GenerationStatus::Declined: break;
    }
}

void CasePage::Btn_voltarClick()
{
    m_tables.closeOnBack();
    m_window.showEmployeePage();
}

void CasePage::Btn_VisualizarTRCTClick()
{
    if (m_termoRescisao)
        m_termoRescisao();
}

void CasePage::JvXPButton4Click()
{
    m_window.JvXPButton4Click();
}

void CasePage::btnRubricasMesClick()
{
    const QString mesAno = m_tables.JvDadosFinaceiros.isOpen() ? m_tables.JvDadosFinaceiros.text(QStringLiteral("MesAno"))
                                                               : QString();
    const QString employeeCode = gatherShown(this).value(QStringLiteral("DbeCodFuncionario"));
    try {
        openMonthEntries(m_QDadosSalarios, m_window.companyFolder(), employeeCode, mesAno);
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
    coverBy(kTomador);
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

CasePage *installCasePage(shell::TfoQuiravo &window)
{
    auto *page = new CasePage(window);
    window.setCasePage(page);
    window.setCaseLoader([page] { page->JvXPButton2Click(); });
    return page;
}

}  // namespace termination::ui
