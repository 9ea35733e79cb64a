#include "termination/ui/uCasePage.h"

#include "termination/ui/CaseBinding.h"
#include "termination/ui/CaseForm.h"
#include "termination/ui/CaseWidgets.h"
#include "termination/ui/MonthsTab.h"
#include "termination/ui/MovementEditor.h"
#include "termination/ui/SideTabs.h"
#include "termination/ui/TableGrid.h"

#include "core/Messages.h"
#include "shell/host/ButtonHandler.h"
#include "shell/host/WindowHost.h"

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

// The case page's controls and their connections to the handlers.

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

CasePage::CasePage(shell::WindowHost &host, QWidget *parent) : QWidget(parent), m_host(host)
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

    DBGrid2 = createEditableTableGrid(QStringLiteral("DBGrid2"), m_tables.JVFerias,
                                      {{QStringLiteral("DataInicioPerAquis"), QStringLiteral("Inicio Periodo Aquis.")},
                                       {QStringLiteral("DataFinalPerAquis"), QStringLiteral("Final Periodo Aquis.")},
                                       {QStringLiteral("Quitacao"), QStringLiteral("Quitação")}},
                                      m_host.messages());
    addTab(4, "TabSheet4", gridWithNavigator(DBGrid2, m_tables.JVFerias, QStringLiteral("NavFerias")));
    DBGrid3 = createEditableTableGrid(QStringLiteral("DBGrid3"), m_tables.Jv13SalariosPagos,
                                      {{QStringLiteral("Ano"), QStringLiteral("Ano")},
                                       {QStringLiteral("13salarioPago"), QStringLiteral("13º Salário Pago")},
                                       {QStringLiteral("ValorPago"), QStringLiteral("Valor Pago")}},
                                      m_host.messages());
    addTab(5, "TabSheet5", gridWithNavigator(DBGrid3, m_tables.Jv13SalariosPagos, QStringLiteral("Nav13Salarios")));
    movements = new MovementEditor(m_tables);
    addTab(6, "TabSheet6", movements);
    months = new MonthsTab(m_tables, m_QDadosSalarios);
    TabSheet7 = addTab(7, "TabSheet7", months);

    auto *discounts = new QWidget;
    auto *discountsLayout = new QVBoxLayout(discounts);
    discountsLayout->addWidget(buildTabForm(8));
    auto *others = new QGroupBox(QStringLiteral("Outros Descontos"), discounts);
    DBGrid7 = createEditableTableGrid(QStringLiteral("DBGrid7"), m_tables.JvOutrosDescontos,
                                      {{QStringLiteral("CodDescontoOutros"), QStringLiteral("Codigo")},
                                       {QStringLiteral("Rubrica"), QStringLiteral("Descrição")},
                                       {QStringLiteral("ValorDescontoOutros"), QStringLiteral("Valor")},
                                       {QStringLiteral("IndicadorIncideTrib"), QStringLiteral("Tributação")}},
                                      m_host.messages());
    auto *othersLayout = new QVBoxLayout(others);
    othersLayout->addWidget(
        gridWithNavigator(DBGrid7, m_tables.JvOutrosDescontos, QStringLiteral("NavOutrosDescontos")));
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
    Btn_GerarEsocial = button("Btn_GerarEsocial", QStringLiteral("Gerar eSocial (S-2299)"), bar);
    Btn_GerarEsocial->setEnabled(false);
    Btn_VisualizarTRCT = button("Btn_VisualizarTRCT", QStringLiteral("  Termo Rescisão"), bar);
    JvXPButton3 = button("JvXPButton3", QStringLiteral("Abrir Arquivo"), bar);
    JvXPButton3->setEnabled(false);
    Btn_voltar = button("Btn_voltar", QStringLiteral("<< Voltar"), bar);
    JvXPButton4 = button("JvXPButton4", QStringLiteral("   Sair"), bar);
    for (QPushButton *b : {Btn_Validar, Btn_Gerar, Btn_GerarEsocial, Btn_VisualizarTRCT, JvXPButton3})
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
    onClick(Btn_GerarEsocial, [this] { Btn_GerarEsocialClick(); });
    onClick(Btn_VisualizarTRCT, [this] { Btn_VisualizarTRCTClick(); });
    onClick(Btn_voltar, [this] { Btn_voltarClick(); });
    onClick(JvXPButton4, [this] { JvXPButton4Click(); });
    onClick(months->btnRubricasMes, [this] { btnRubricasMesClick(); });
    connect(months->DBGrid5, &QTableView::clicked, this, [this] { core::runHandler([this] { DBGrid5CellClick(); }); });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl2->currentWidget() == TabSheet7)
            core::runHandler([this] { TabSheet7Show(); });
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

}  // namespace termination::ui
