#include "uGeraDirf.h"

#include "DirfGrids.h"
#include "RecipientPanel.h"

#include "dirf/Collection.h"
#include "dirf/DirfBase.h"
#include "dirf/DirfFile.h"
#include "dirf/EmployeeSelection.h"
#include "dirf/IncomeStatement.h"
#include "dirf/StatementReport.h"
#include "dirf/ValuesTable.h"

#include "core/Messages.h"
#include "report/ui/ReportPreview.h"
#include "shell/Session.h"
#include "shell/host/ButtonHandler.h"
#include "shell/host/WindowHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace dirf::ui {

void openGeraDirf(shell::WindowHost &host)
{
    TfoGeraDirf foGeraDirf(host, host.mainWindow());
    foGeraDirf.exec();
}

namespace {

template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, QStyle::StandardPixmap icon)
{
    auto *b = named(new QPushButton(parent->style()->standardIcon(icon), caption, parent), name);
    b->setAutoDefault(false);
    b->setMinimumHeight(28);
    return b;
}

// What the collection shows, repainted at once as the loops run.
class WindowProgress : public CollectionProgress {
public:
    WindowProgress(QProgressBar *pb1, QProgressBar *pb2, QLabel *status) : m_pb1(pb1), m_pb2(pb2), m_status(status) { }
    void status(const QString &text) override
    {
        m_status->setText(text);
        m_status->repaint();
    }
    void startEmployees(int maximum) override
    {
        m_pb1->setTextVisible(true);
        m_pb1->setRange(0, std::max(maximum, 1));
        m_pb1->setValue(0);
        m_pb2->setValue(0);
        m_pb2->setVisible(true);
    }
    void stepEmployee() override
    {
        m_pb1->setValue(m_pb1->value() + 1);
        m_pb1->repaint();
    }
    void startEntries(int maximum) override
    {
        m_pb2->setRange(0, std::max(maximum, 1));
        m_pb2->setValue(0);
    }
    void stepEntries(int count) override { m_pb2->setValue(m_pb2->value() + count); }
    void finish() override
    {
        m_pb1->setValue(0);
        m_pb1->setTextVisible(false);  // idle: an empty bar, not "0%"
        m_pb2->setValue(0);
        m_pb2->setVisible(false);
    }

private:
    QProgressBar *m_pb1;
    QProgressBar *m_pb2;
    QLabel *m_status;
};

QLabel *totalLabel(QWidget *parent, const char *name)
{
    auto *label = named(new QLabel(QStringLiteral("0,00"), parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(110);
    return label;
}

}  // namespace

TfoGeraDirf::TfoGeraDirf(shell::WindowHost &host, QWidget *parent)
    : QDialog(parent), m_host(host), m_funcionarios(newEmployeeList()),
      m_valores(newValuesTable())  // recreated empty at every opening
{
    setObjectName(QStringLiteral("foGeraDirf"));
    setWindowTitle(QStringLiteral("Lumera - Gerar Dirf"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildDeclaration());
    layout->addWidget(buildEmployees(), 1);
    PConfereValoresFunc = buildCheckPanel();
    layout->addWidget(PConfereValoresFunc, 1);

    StatusArea = named(new QWidget(this), "StatusArea");
    auto *status = new QVBoxLayout(StatusArea);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(2);
    Pb1 = named(new QProgressBar(StatusArea), "Pb1");
    Pb1->setTextVisible(false);
    Pb1->setMaximumHeight(16);
    Pb2 = named(new QProgressBar(StatusArea), "Pb2");
    Pb2->setVisible(false);
    Pb2->setMaximumHeight(16);
    LStatus = named(new QLabel(QStringLiteral("..."), StatusArea), "LStatus");
    LStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->addWidget(Pb1);
    status->addWidget(Pb2);
    status->addWidget(LStatus);
    layout->addWidget(StatusArea);

    ButtonRow = named(new QWidget(this), "ButtonRow");
    auto *buttons = new QHBoxLayout(ButtonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    BotaoObterDados = button(ButtonRow, "BotaoObterDados", QStringLiteral("Obter dados"), QStyle::SP_BrowserReload);
    BotaoGerarArquivo = button(ButtonRow, "BotaoGerarArquivo", QStringLiteral("Gerar Arquivo"),
                               QStyle::SP_DialogSaveButton);
    BotaoGerarArquivo->setToolTip(QStringLiteral("Cliqeu aqui para gerar o arquivo..."));
    BotaoGerarArquivo->setEnabled(false);
    BotaoInformes = button(ButtonRow, "BotaoInformes", QStringLiteral("Informes de Rendimentos"),
                           QStyle::SP_FileDialogDetailedView);
    BotaoInformes->setToolTip(
        QStringLiteral("Comprovante de rendimentos do ano de cada funcionário selecionado, com os valores obtidos"));
    BotaoInformes->setEnabled(false);
    JvXPButton4 = button(ButtonRow, "JvXPButton4", QStringLiteral("   Sair"), QStyle::SP_DialogCloseButton);
    buttons->addStretch(1);
    buttons->addWidget(BotaoObterDados);
    buttons->addWidget(BotaoInformes);
    buttons->addWidget(BotaoGerarArquivo);
    buttons->addWidget(JvXPButton4);
    layout->addWidget(ButtonRow);

    shell::onClick(BotaoObterDados, [this] { BotaoObterDadosClick(); });
    shell::onClick(BotaoGerarArquivo, [this] { BotaoGerarArquivoClick(); });
    shell::onClick(BotaoInformes, [this] { BotaoInformesClick(); });
    showStatements = [this](const report::Document &pages, const QString &title, const QString &pdfName) {
        report::ui::showPreview(this, pages, title, m_host.messages(), pdfName);
    };
    shell::onClick(JvXPButton4, [this] { reject(); });

    PConfereValoresFunc->setVisible(false);
    core::runHandler([this] { openResponsibles(m_responsavel, m_host.session().companyFolder()); });
    DblResponsavel->clear();
    if (m_responsavel.isOpen()) {
        for (m_responsavel.first(); !m_responsavel.isEmpty() && !m_responsavel.eof(); m_responsavel.next())
            DblResponsavel->addItem(m_responsavel.text(QStringLiteral("Nome")));
    }
    DblResponsavel->setCurrentIndex(-1);

    m_parties = loadThirdParties(m_host.session().companyFolder(), &m_partiesError);
    ePrevCnpj->setText(m_parties.previdencia.cnpj);
    ePrevNome->setText(m_parties.previdencia.nome);
    ePseCnpj->setText(m_parties.operadora.cnpj);
    ePseNome->setText(m_parties.operadora.nome);
    resize(1000, 760);
}

TfoGeraDirf::~TfoGeraDirf() = default;

QWidget *TfoGeraDirf::buildDeclaration()
{
    GroupDeclaracao = named(new QGroupBox(QStringLiteral("Informações da declaração"), this), "GroupDeclaracao");
    auto *grid = new QGridLayout(GroupDeclaracao);
    const auto edit = [this](const char *name, const QString &text) {
        auto *e = named(new QLineEdit(text, GroupDeclaracao), name);
        return e;
    };
    eAnoBase = edit("eAnoBase", QStringLiteral("2023"));
    eAnoBase->setEnabled(false);
    eAnoReferencia = edit("eAnoReferencia", QStringLiteral("2024"));
    eIdentificadorEstrutura = edit("eIdentificadorEstrutura", QStringLiteral("B3VH8RQ"));
    eArq = edit("eArq", QString());
    eArq->setStyleSheet(QStringLiteral("color: red;"));
    QAction *browse = eArq->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    connect(browse, &QAction::triggered, this, [this] { core::runHandler([this] { browseFile(); }); });
    eftMesFiltroTeste = edit("eftMesFiltroTeste", QString());
    eftMesFiltroTeste->setMaximumWidth(50);
    chkRegimedeCaixa = named(new QCheckBox(QStringLiteral("Regime de Caixa"), GroupDeclaracao), "chkRegimedeCaixa");
    chkRetificadora = named(new QCheckBox(QStringLiteral("Retificadora"), GroupDeclaracao), "chkRetificadora");
    eNumReciboRetifica = edit("eNumReciboRetifica", QString::fromUtf8(kReciboPlaceholder));
    eNumReciboRetifica->setVisible(false);

    LIdentificadorEstrutura = named(new QLabel(QStringLiteral("Identificador estrutura"), GroupDeclaracao),
                                    "LIdentificadorEstrutura");
    grid->setVerticalSpacing(4);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Ano base"), GroupDeclaracao), row, 0);
    grid->addWidget(eAnoBase, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ano referencia"), GroupDeclaracao), row, 2);
    grid->addWidget(eAnoReferencia, row, 3);
    grid->addWidget(LIdentificadorEstrutura, row, 4);
    grid->addWidget(eIdentificadorEstrutura, row, 5);
    grid->addWidget(new QLabel(QStringLiteral("Mes Filtro Teste"), GroupDeclaracao), row, 6);
    grid->addWidget(eftMesFiltroTeste, row, 7);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Nome do arquivo :"), GroupDeclaracao), row, 0);
    grid->addWidget(eArq, row, 1, 1, 7);
    ++row;
    grid->addWidget(chkRegimedeCaixa, row, 0, 1, 2);
    grid->addWidget(chkRetificadora, row, 2);
    grid->addWidget(eNumReciboRetifica, row, 3, 1, 5);
    ++row;

    GroupDeclarante = named(new QGroupBox(QStringLiteral("Informações do declarante"), GroupDeclaracao),
                            "GroupDeclarante");
    auto *d = new QGridLayout(GroupDeclarante);
    d->setVerticalSpacing(2);
    DblResponsavel = named(new QComboBox(GroupDeclarante), "DblResponsavel");
    eCpfDeclarante = named(new QLineEdit(GroupDeclarante), "eCpfDeclarante");
    eCpfDeclarante->setMaxLength(11);
    CbxNaturezaDeclarante = named(new QComboBox(GroupDeclarante), "CbxNaturezaDeclarante");
    CbxNaturezaDeclarante->setEditable(true);
    CbxNaturezaDeclarante->addItems(naturezaItems());
    CbxNaturezaDeclarante->setCurrentIndex(-1);
    CbxNaturezaDeclarante->setEditText(QString());
    CbxNaturezaDeclarante->setMinimumContentsLength(30);
    CbxNaturezaDeclarante->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chkResp_SitEspecial = named(new QCheckBox(QStringLiteral("Situação Especial"), GroupDeclarante),
                                "chkResp_SitEspecial");
    LDataSitEspecial = named(new QLabel(QStringLiteral("Data Situação Especial"), GroupDeclarante), "LDataSitEspecial");
    eResp_DataSitEspecial = named(new QLineEdit(GroupDeclarante), "eResp_DataSitEspecial");
    eResp_DataSitEspecial->setInputMask(QStringLiteral("99/99/9999; "));
    LDataSitEspecial->setVisible(false);
    eResp_DataSitEspecial->setVisible(false);
    eTetoMinimo = named(new QLineEdit(QString::fromUtf8(kTetoPadrao), GroupDeclarante), "eTetoMinimo");
    eTetoMinimo->setToolTip(
        QStringLiteral("Quando informado, a DIRF é gerada somente para os funcionários cujo rendimento tributável "
                       "seja igual ou maior que este valor.\nDeixe em branco para desligar esta regra.\n"
                       "Obs. : Insira o valor sem ponto, exemplo : 22487,25"));
    const auto check = [this](const char *name, const char *caption) {
        return named(new QCheckBox(QString::fromUtf8(caption), GroupDeclarante), name);
    };
    chkSocioSCP = check("chkSocioSCP", "Sócio ostensivo responsável por sociedade em conta de participação - SCP");
    chkDeclaranteDespCredJud = check("chkDeclaranteDespCredJud",
                                     "Indicador de declarante depositário de crédito decorrente de decisão judicial");
    chkDeclaranteInstAdmIntermFundoClubeInvest = check(
        "chkDeclaranteInstAdmIntermFundoClubeInvest",
        "Indicador de declarante de instituição administradora ou intermediadora de fundo ou clube de investimento");
    chkDeclaranteRendPagosResDomExterior = check(
        "chkDeclaranteRendPagosResDomExterior",
        "Indicador de declarante de rendimentos pagos a residentes ou domiciliados no exterior");
    chkDeclarantePlanoPrivSaudeAsstSaude = check(
        "chkDeclarantePlanoPrivSaudeAsstSaude",
        "Indicador de plano privado de assistência à saúde - coletivo empresarial");
    chkPagamentoOlimp2016 = check("chkPagamentoOlimp2016",
                                  "Indicador de pagamentos relacionados aos Jogos Olímpicos de 2016 e aos Jogos "
                                  "Paraolímpicos de 2016");

    d->addWidget(new QLabel(QStringLiteral("Responsável :"), GroupDeclarante), 0, 0);
    d->addWidget(DblResponsavel, 0, 1);
    d->addWidget(new QLabel(QStringLiteral("Cpf declarante"), GroupDeclarante), 0, 2);
    d->addWidget(eCpfDeclarante, 0, 3);
    d->addWidget(new QLabel(QStringLiteral("Natureza do declarante"), GroupDeclarante), 1, 0);
    d->addWidget(CbxNaturezaDeclarante, 1, 1);
    d->addWidget(buildPensionRow(), 1, 2, 1, 2);
    d->addWidget(new QLabel(QStringLiteral("Teto mínimo"), GroupDeclarante), 2, 0);
    auto *tetoRow = new QHBoxLayout;
    tetoRow->addWidget(eTetoMinimo);
    tetoRow->addSpacing(12);
    tetoRow->addWidget(chkResp_SitEspecial);
    tetoRow->addWidget(LDataSitEspecial);
    tetoRow->addWidget(eResp_DataSitEspecial);
    tetoRow->addStretch(1);
    d->addLayout(tetoRow, 2, 1, 1, 3);
    int r = 3;
    for (QCheckBox *c : {chkSocioSCP, chkDeclaranteDespCredJud, chkDeclaranteInstAdmIntermFundoClubeInvest,
                         chkDeclaranteRendPagosResDomExterior})
        d->addWidget(c, r++, 0, 1, 4);
    // The health plan's operator beside its box, shown while the box is on.
    auto *planRow = new QHBoxLayout;
    planRow->addWidget(chkDeclarantePlanoPrivSaudeAsstSaude);
    planRow->addWidget(buildOperatorRow(), 1);
    d->addLayout(planRow, r++, 0, 1, 4);
    d->addWidget(chkPagamentoOlimp2016, r++, 0, 1, 4);
    d->setColumnStretch(1, 1);
    d->setColumnStretch(3, 1);
    grid->addWidget(GroupDeclarante, row, 0, 1, 8);

    for (QLineEdit *e : {eAnoBase, eAnoReferencia, eIdentificadorEstrutura, eftMesFiltroTeste})
        connect(e, &QLineEdit::textChanged, this, [this] { core::runHandler([this] { eAnoBaseChange(); }); });
    connect(chkRetificadora, &QCheckBox::clicked, this, [this] { chkRetificadoraClick(); });
    for (QCheckBox *c : {chkResp_SitEspecial, chkSocioSCP, chkDeclaranteDespCredJud,
                         chkDeclaranteInstAdmIntermFundoClubeInvest, chkDeclaranteRendPagosResDomExterior})
        connect(c, &QCheckBox::clicked, this, [this] { chkResp_SitEspecialClick(); });
    connect(chkDeclarantePlanoPrivSaudeAsstSaude, &QCheckBox::clicked, this,
            [this] { core::runHandler([this] { chkDeclarantePlanoPrivSaudeAsstSaudeClick(); }); });
    return GroupDeclaracao;
}

QWidget *TfoGeraDirf::buildOperatorRow()
{
    POperadoraPSE = named(new QWidget(GroupDeclarante), "POperadoraPSE");
    auto *row = new QHBoxLayout(POperadoraPSE);
    row->setContentsMargins(0, 0, 0, 0);
    ePseCnpj = named(new QLineEdit(POperadoraPSE), "ePseCnpj");
    ePseCnpj->setPlaceholderText(QStringLiteral("CNPJ da operadora"));
    ePseCnpj->setMaxLength(14);
    ePseNome = named(new QLineEdit(POperadoraPSE), "ePseNome");
    ePseNome->setPlaceholderText(QStringLiteral("Nome da operadora"));
    ePseNome->setMaxLength(150);
    eAnsPSE = named(new QLineEdit(POperadoraPSE), "eAnsPSE");
    eAnsPSE->setPlaceholderText(QStringLiteral("Registro ANS"));
    eAnsPSE->setMaxLength(6);
    connect(eAnsPSE, &QLineEdit::textEdited, this, [this](const QString &text) { m_codAns = text; });
    row->addWidget(ePseCnpj, 2);
    row->addWidget(ePseNome, 3);
    row->addWidget(eAnsPSE, 1);
    POperadoraPSE->setVisible(false);
    return POperadoraPSE;
}

QWidget *TfoGeraDirf::buildPensionRow()
{
    auto *pension = named(new QWidget(GroupDeclarante), "PPrevidencia");
    pension->setToolTip(QStringLiteral("A entidade de previdência complementar dos valores de \"Prev. Privada e "
                                       "FAPI\" (registro INFPC da DIRF)"));
    auto *row = new QHBoxLayout(pension);
    row->setContentsMargins(0, 0, 0, 0);
    ePrevCnpj = named(new QLineEdit(pension), "ePrevCnpj");
    ePrevCnpj->setPlaceholderText(QStringLiteral("CNPJ"));
    ePrevCnpj->setMaxLength(14);
    ePrevNome = named(new QLineEdit(pension), "ePrevNome");
    ePrevNome->setPlaceholderText(QStringLiteral("Nome da entidade"));
    ePrevNome->setMaxLength(150);
    row->addWidget(new QLabel(QStringLiteral("Previdência privada"), pension));
    row->addWidget(ePrevCnpj, 2);
    row->addWidget(ePrevNome, 3);
    return pension;
}

QWidget *TfoGeraDirf::buildEmployees()
{
    GroupFuncionarios = named(new QGroupBox(QStringLiteral("Escolha os funcionarios :"), this), "GroupFuncionarios");
    GroupFuncionarios->setToolTip(QStringLiteral("Clique duas vezes para conferir valores"));
    auto *v = new QVBoxLayout(GroupFuncionarios);
    Dbg_foGeraDirf = named(new QTableView(GroupFuncionarios), "Dbg_foGeraDirf");
    Dbg_foGeraDirf->setModel(new EmployeeListModel(m_funcionarios.get(), Dbg_foGeraDirf));
    Dbg_foGeraDirf->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_foGeraDirf->setSelectionMode(QAbstractItemView::SingleSelection);
    Dbg_foGeraDirf->horizontalHeader()->setStretchLastSection(true);
    Dbg_foGeraDirf->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    Dbg_foGeraDirf->setToolTip(QStringLiteral("Clique duas vezes para conferir valores"));
    connect(Dbg_foGeraDirf, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        m_funcionarios->setCurrentRow(index.row());
        core::runHandler([this] { Dbg_foGeraDirfDblClick(); });
    });
    connect(Dbg_foGeraDirf->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_funcionarios->setCurrentRow(current.row());
            });

    Dbg_foGeraDirf->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *selecionar = named(new QAction(QStringLiteral("Selecionar Todos"), Dbg_foGeraDirf), "SelecionarTodos1");
    auto *desmarcar = named(new QAction(QStringLiteral("Desmarcar Todos"), Dbg_foGeraDirf), "DesmarcarTodos1");
    connect(selecionar, &QAction::triggered, this, [this] { SelecionarTodos1Click(); });
    connect(desmarcar, &QAction::triggered, this, [this] { DesmarcarTodos1Click(); });
    Dbg_foGeraDirf->addAction(selecionar);
    Dbg_foGeraDirf->addAction(desmarcar);

    auto *row = new QHBoxLayout;
    JvXPButton2 = button(GroupFuncionarios, "JvXPButton2", QStringLiteral("Marcar todos"), QStyle::SP_DialogYesButton);
    JvXPButton3 = button(GroupFuncionarios, "JvXPButton3", QStringLiteral("Desarcar todos"), QStyle::SP_DialogNoButton);
    shell::onClick(JvXPButton2, [this] { JvXPButton2Click(); });
    shell::onClick(JvXPButton3, [this] { JvXPButton3Click(); });
    row->addWidget(JvXPButton2);
    row->addWidget(JvXPButton3);
    row->addStretch(1);
    v->addWidget(Dbg_foGeraDirf, 1);
    v->addLayout(row);
    return GroupFuncionarios;
}

QWidget *TfoGeraDirf::buildCheckPanel()
{
    auto *panel = named(new QWidget(this), "PConfereValoresFunc");
    auto *v = new QVBoxLayout(panel);
    LFuncionarioConfere = named(new QLabel(panel), "LFuncionarioConfere");
    QFont bold = LFuncionarioConfere->font();
    bold.setBold(true);
    LFuncionarioConfere->setFont(bold);
    v->addWidget(LFuncionarioConfere);
    DbgConfere = named(new QTableView(panel), "DbgConfere");
    DbgConfere->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    auto *values = new ValuesModel(m_valores.get(), DbgConfere);
    m_confereFilter = new CpfFilterModel(m_valores.get(), DbgConfere);
    m_confereFilter->setSourceModel(values);
    DbgConfere->setModel(m_confereFilter);
    v->addWidget(DbgConfere, 1);
    // Alimony typed into the grid needs its recipient as well.
    connect(values, &QAbstractItemModel::dataChanged, this, [this] { showRecipientIfNeeded(); });
    PAlimentando = new RecipientPanel(panel);
    PAlimentando->setVisible(false);
    v->addWidget(PAlimentando);

    auto *totals = new QGridLayout;
    LView_RendTrib = totalLabel(panel, "LView_RendTrib");
    LView_PrevOfic = totalLabel(panel, "LView_PrevOfic");
    LView_PrevPrivFapi = totalLabel(panel, "LView_PrevPrivFapi");
    LView_Depend = totalLabel(panel, "LView_Depend");
    LView_PenAlim = totalLabel(panel, "LView_PenAlim");
    LView_ImpRet = totalLabel(panel, "LView_ImpRet");
    LView_PSE = totalLabel(panel, "LView_PSE");
    const std::pair<const char *, QLabel *> captions[] = {{"Rendimentos Tributaveis : ", LView_RendTrib},
                                                          {"Prev. Oficial :", LView_PrevOfic},
                                                          {"Prev Privada e Fapi", LView_PrevPrivFapi},
                                                          {"Dependentes", LView_Depend},
                                                          {"Pensao Alimenticia", LView_PenAlim},
                                                          {"Imposto Retido", LView_ImpRet},
                                                          {"PSE - ", LView_PSE}};
    int i = 0;
    for (const auto &[caption, label] : captions) {
        totals->addWidget(new QLabel(QString::fromUtf8(caption), panel), i / 4, (i % 4) * 2);
        totals->addWidget(label, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    v->addLayout(totals);
    JvXPButton1 = button(panel, "JvXPButton1", QStringLiteral("  Voltar"), QStyle::SP_ArrowBack);
    shell::onClick(JvXPButton1, [this] { JvXPButton1Click(); });
    v->addWidget(JvXPButton1, 0, Qt::AlignRight);
    return panel;
}

void TfoGeraDirf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // The prompt comes once the window is on screen, as in the payroll.
    QTimer::singleShot(0, this, [this] { core::runHandler([this] { FormShow(); }); });
}

QString TfoGeraDirf::cgc() const
{
    return branchOf(m_host.session().QFilial()).CGC;
}

bool TfoGeraDirf::FormShow()
{
    core::Messages &boxes = m_host.messages();
    QString answer = boxes.input(QStringLiteral("Informe Ano Base Ex : 2023,"), QStringLiteral("Ano Base :"),
                                 QStringLiteral("2023"));
    if (answer.isEmpty()) {
        boxes.error(QStringLiteral("Não informou ano base."));
        answer = boxes.input(QStringLiteral("Informe Ano Base Ex : 2023"), QStringLiteral("Ano Base :"),
                             QStringLiteral("2023"));
    }
    if (answer.isEmpty()) {
        reject();
        return false;
    }
    const std::optional<int> year = parseYear(answer);
    if (!year) {
        boxes.error(notAYearMessage(answer));
        reject();
        return false;
    }
    eAnoBase->setText(answer.trimmed());
    eArq->setText(openingFileName(cgc(), *year));
    if (!m_partiesError.isEmpty())
        boxes.error(m_partiesError);

    m_host.session().AbrirQueryFuncionario(QString(), QString(), QStringLiteral("NR_CPF"));
    fillEmployeeList(m_host.session().QFunc(), *year, *m_funcionarios);
    Dbg_foGeraDirf->resizeColumnsToContents();
    return true;
}

void TfoGeraDirf::eAnoBaseChange()
{
    const std::optional<int> year = parseYear(eAnoBase->text());
    if (!year)
        return;
    if (sender() == eAnoBase && !m_proposing) {
        // A new base year brings its declaration year and that year's
        // layout identifier; the operator may still type others.
        m_proposing = true;
        eAnoReferencia->setText(QString::number(*year + 1));
        m_proposing = false;
    }
    if (sender() == eAnoReferencia) {
        const std::optional<int> reference = parseYear(eAnoReferencia->text());
        const QString known = reference ? structureIdentifierFor(*reference) : QString();
        if (!known.isEmpty())
            eIdentificadorEstrutura->setText(known);
    }
    eArq->setText(changedFileName(cgc(), *year));
}

void TfoGeraDirf::JvXPButton2Click()
{
    Dbg_foGeraDirf->setUpdatesEnabled(false);
    setAllSelected(*m_funcionarios, true);
    Dbg_foGeraDirf->setUpdatesEnabled(true);
}

void TfoGeraDirf::JvXPButton3Click()
{
    Dbg_foGeraDirf->setUpdatesEnabled(false);
    setAllSelected(*m_funcionarios, false);
    Dbg_foGeraDirf->setUpdatesEnabled(true);
}

void TfoGeraDirf::SelecionarTodos1Click()
{
    setAllSelected(*m_funcionarios, true);
}

void TfoGeraDirf::DesmarcarTodos1Click()
{
    setAllSelected(*m_funcionarios, false);
}

void TfoGeraDirf::showCheckPanel(bool shown)
{
    // What leaves goes first: both views at once would stretch the window
    // past the screen's bottom, and it would stay so.
    if (!shown)
        PConfereValoresFunc->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(GroupFuncionarios), ButtonRow, static_cast<QWidget *>(GroupDeclaracao),
                       StatusArea, static_cast<QWidget *>(GroupDeclarante)})
        w->setVisible(!shown);
    if (shown)
        PConfereValoresFunc->setVisible(true);
}

void TfoGeraDirf::Dbg_foGeraDirfDblClick()
{
    if (m_funcionarios->isEmpty())
        return;
    const QString cpf = m_funcionarios->text(QStringLiteral("Cpf"));
    m_confereFilter->setCpf(cpf);
    const QVector<int> rows = rowsOf(*m_valores, cpf);
    const std::pair<QLabel *, ValueField> labels[] = {
        {LView_RendTrib, RendTributavel},         {LView_PrevOfic, PrevOficial},
        {LView_PrevPrivFapi, PrevPrivadaComFapi}, {LView_Depend, Dependentes},
        {LView_PenAlim, PensaoAlimenticia},       {LView_ImpRet, ImpostoRetido},
        {LView_PSE, PSE_ValorPagoAnoTitular}};
    for (const auto &[label, field] : labels)
        label->setText(total(*m_valores, rows, field).formatGrouped2());
    LFuncionarioConfere->setText(
        QStringLiteral("Funcionário %1 - %2 - CPF %3")
            .arg(m_funcionarios->text(QStringLiteral("Codigo")), m_funcionarios->text(QStringLiteral("Nome")), cpf));
    m_confereCpf = cpf;
    PAlimentando->showFor(cpf, m_parties.recipientOf(cpf));
    showRecipientIfNeeded();
    // Each column as wide as its heading or its widest amount.
    DbgConfere->resizeColumnsToContents();
    showCheckPanel(true);
}

void TfoGeraDirf::showRecipientIfNeeded()
{
    const bool alimony = !m_confereCpf.isEmpty()
        && total(*m_valores, rowsOf(*m_valores, m_confereCpf), PensaoAlimenticia) > core::Money();
    PAlimentando->setVisible(alimony || PAlimentando->recipient().has_value());
}

void TfoGeraDirf::keepRecipient()
{
    if (m_confereCpf.isEmpty())
        return;
    if (const std::optional<AlimonyRecipient> typed = PAlimentando->recipient())
        m_parties.setRecipient(*typed);
}

void TfoGeraDirf::JvXPButton1Click()
{
    keepRecipient();
    m_confereCpf.clear();
    showCheckPanel(false);
    m_confereFilter->setCpf(QString());
}

void TfoGeraDirf::chkRetificadoraClick()
{
    eNumReciboRetifica->setVisible(chkRetificadora->isChecked());
    if (!chkRetificadora->isChecked())
        eNumReciboRetifica->setText(QString::fromUtf8(kReciboPlaceholder));
}

void TfoGeraDirf::chkResp_SitEspecialClick()
{
    LDataSitEspecial->setVisible(chkResp_SitEspecial->isChecked());
    eResp_DataSitEspecial->setVisible(chkResp_SitEspecial->isChecked());
}

void TfoGeraDirf::chkDeclarantePlanoPrivSaudeAsstSaudeClick()
{
    const bool on = chkDeclarantePlanoPrivSaudeAsstSaude->isChecked();
    // The code kept for the company is proposed when none is typed.
    const QString proposal = m_codAns.isEmpty() ? m_parties.operadora.ans : m_codAns;
    if (on)
        m_codAns = m_host.messages().input(QStringLiteral("Informe Código de registro ANS:"), QStringLiteral("Codigo"),
                                           proposal);
    else
        m_codAns.clear();
    eAnsPSE->setText(m_codAns);
    POperadoraPSE->setVisible(on);
}

QString TfoGeraDirf::nCodAMS_PSE() const
{
    return m_codAns;
}

ThirdParties TfoGeraDirf::parties() const
{
    ThirdParties p = m_parties;
    if (!m_confereCpf.isEmpty()) {
        if (const std::optional<AlimonyRecipient> typed = PAlimentando->recipient())
            p.setRecipient(*typed);
    }
    p.previdencia = {ePrevCnpj->text().trimmed(), ePrevNome->text().trimmed()};
    if (chkDeclarantePlanoPrivSaudeAsstSaude->isChecked())
        p.operadora = {ePseCnpj->text().trimmed(), ePseNome->text().trimmed(), m_codAns};
    return p;
}

DeclarationInputs TfoGeraDirf::inputs() const
{
    DeclarationInputs in;
    in.eAnoBase = eAnoBase->text();
    in.eAnoReferencia = eAnoReferencia->text();
    in.eIdentificadorEstrutura = eIdentificadorEstrutura->text();
    in.eArq = eArq->text();
    in.eftMesFiltroTeste = eftMesFiltroTeste->text();
    in.chkRegimedeCaixa = chkRegimedeCaixa->isChecked();
    in.chkRetificadora = chkRetificadora->isChecked();
    in.eNumReciboRetifica = eNumReciboRetifica->text();
    in.DblResponsavel = DblResponsavel->currentText();
    in.eCpfDeclarante = eCpfDeclarante->text();
    in.CbxNaturezaDeclarante = CbxNaturezaDeclarante->currentText();
    in.chkResp_SitEspecial = chkResp_SitEspecial->isChecked();
    in.eResp_DataSitEspecial = eResp_DataSitEspecial->displayText();
    in.eTetoMinimo = eTetoMinimo->text();
    in.chkSocioSCP = chkSocioSCP->isChecked();
    in.chkDeclaranteDespCredJud = chkDeclaranteDespCredJud->isChecked();
    in.chkDeclaranteInstAdmIntermFundoClubeInvest = chkDeclaranteInstAdmIntermFundoClubeInvest->isChecked();
    in.chkDeclaranteRendPagosResDomExterior = chkDeclaranteRendPagosResDomExterior->isChecked();
    in.chkDeclarantePlanoPrivSaudeAsstSaude = chkDeclarantePlanoPrivSaudeAsstSaude->isChecked();
    in.chkPagamentoOlimp2016 = chkPagamentoOlimp2016->isChecked();
    in.nCodAMS_PSE = m_codAns;
    return in;
}

void TfoGeraDirf::BotaoObterDadosClick()
{
    const DeclarationInputs in = inputs();
    const std::optional<int> year = parseYear(in.eAnoBase);
    if (!year) {
        m_host.messages().error(notAYearMessage(in.eAnoBase));
        return;
    }
    const QString month = testMonthRefusal(in.eftMesFiltroTeste);
    if (!month.isEmpty()) {
        m_host.messages().error(month);
        return;
    }
    m_confereFilter->setCpf(QString());
    WindowProgress progress(Pb1, Pb2, LStatus);
    m_somaTotalPSE = core::Money();
    const core::Outcome<CollectionResult> collected = collect(
        {m_host.session().companyFolder(),
         branchNumber(branchOf(m_host.session().QFilial())),
         *year,
         in.eftMesFiltroTeste,
         {in.chkRegimedeCaixa, in.chkDeclarantePlanoPrivSaudeAsstSaude}},
        *m_funcionarios, *m_valores, progress);
    if (collected.refused()) {
        m_host.messages().error(collected.refusal());
        return;
    }
    const CollectionResult &result = collected.value();
    m_somaTotalPSE = result.somaTotalPSE;
    m_collectedCash = in.chkRegimedeCaixa;
    const QString leftOut = leftOutMessage(result.leftOut);
    if (!leftOut.isEmpty())
        m_host.messages().error(leftOut);
    if (!m_valores->isEmpty()) {
        m_host.messages().information(collectedMessage());
        BotaoGerarArquivo->setEnabled(true);
        BotaoInformes->setEnabled(true);
    }
}

void TfoGeraDirf::BotaoInformesClick()
{
    core::Messages &boxes = m_host.messages();
    const DeclarationInputs in = inputs();
    const std::optional<int> year = parseYear(in.eAnoBase);
    if (!year) {
        boxes.error(notAYearMessage(in.eAnoBase));
        return;
    }
    const QDate today = QDate::currentDate();
    const QString notYet = statementYearRefusal(*year, today);
    if (!notYet.isEmpty()) {
        boxes.error(notYet);
        return;
    }
    if (!m_collectedCash && !boxes.question(competenceQuestion()))
        return;
    const QString informacoes = boxes.input(QStringLiteral("Informações complementares"),
                                            QStringLiteral("Texto para o quadro 7 de todos os informes (opcional):"),
                                            QString());
    const QString tooLong = freeTextRefusal(informacoes);
    if (!tooLong.isEmpty()) {
        boxes.error(tooLong);
        return;
    }
    StatementInputs statementInputs;
    statementInputs.anoBase = *year;
    statementInputs.basis = m_collectedCash ? StatementBasis::Cash : StatementBasis::Competence;
    statementInputs.payer = branchOf(m_host.session().QFilial());
    statementInputs.parties = parties();
    statementInputs.informacoes = informacoes;
    statementInputs.responsavel = in.DblResponsavel;
    statementInputs.data = today;
    const StatementSet set = incomeStatements(statementInputs, *m_funcionarios, *m_valores);
    if (set.statements.isEmpty()) {
        boxes.information(noStatementMessage(*year));
        return;
    }
    const QString pdfName = set.statements.size() == 1
        ? statementFileName(set.statements.first().cpf, set.statements.first().nome)
        : allStatementsFileName(statementInputs.payer.CGC, *year);
    showStatements(statementDocument(set.statements), statementTitle(*year), pdfName);
}

void TfoGeraDirf::BotaoGerarArquivoClick()
{
    core::Messages &boxes = m_host.messages();
    DeclarationSource source;
    source.inputs = inputs();
    source.responsible = chooseResponsible(m_responsavel, source.inputs.DblResponsavel);
    source.branch = branchOf(m_host.session().QFilial());
    source.JvFuncionarios = m_funcionarios.get();
    source.TmpValoresExportar = m_valores.get();
    source.somaTotalPSE = m_somaTotalPSE;
    source.parties = parties();

    const QString check = checkInputs(source.inputs, source.responsible);
    if (!check.isEmpty()) {
        boxes.error(check);
        return;
    }
    QString why;
    const QString path = outputPath(m_host.session().settings(), source.inputs.eArq, &why);
    if (path.isEmpty()) {
        boxes.error(why);
        return;
    }
    const core::Outcome<DirfWriting> result = generateDirf(source, path);
    if (result.refused()) {
        boxes.error(result.refusal());
        return;
    }
    if (result->nobodyQualifies) {
        boxes.information(noBeneficiaryMessage());
        return;
    }
    if (result.hasFindings()) {
        boxes.error(result.findings().join(QLatin1Char('\n')));
        return;
    }
    LStatus->setText(QStringLiteral("Arquivo gravado em %1").arg(QDir::toNativeSeparators(path)));
    // Kept beside the company's tables: the next declaration proposes them.
    m_parties = source.parties;
    QString error;
    if (!saveThirdParties(m_host.session().companyFolder(), m_parties, &error))
        LStatus->setText(LStatus->text() + QStringLiteral(" (") + error + QStringLiteral(")"));
    boxes.information(result->message);
    BotaoGerarArquivo->setEnabled(false);
    Pb1->setValue(0);
}

void TfoGeraDirf::browseFile()
{
    QString why;
    const QString current = outputPath(m_host.session().settings(), eArq->text(), &why);
    const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Nome do arquivo :"), current,
                                                        QStringLiteral("Arquivos texto (*.txt *.TXT);;Todos (*)"));
    if (!chosen.isEmpty())
        eArq->setText(chosen);
}

}  // namespace dirf::ui
