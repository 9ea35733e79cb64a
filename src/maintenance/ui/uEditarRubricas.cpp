#include "uEditarRubricas.h"

#include "RelationGrid.h"
#include "uEscolheTipoRubrica.h"

#include "core/Messages.h"
#include "core/Outcome.h"
#include "maintenance/PayItemCodes.h"
#include "shell/DatasetModel.h"
#include "shell/Session.h"
#include "shell/host/WindowHost.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace maintenance::ui {

namespace {

QPushButton *button(const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QTableView *grid(const QString &name)
{
    auto *view = new QTableView;
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

}  // namespace

TfoEditarRubricas::TfoEditarRubricas(shell::WindowHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("foEditarRubricas"));
    setWindowTitle(QStringLiteral("Lumera - Editar Rubricas / Relacionamento :"));
    const QString folder = host.session().companyFolder();

    // The TRCT lines every base needs. A base whose TRCT table the payroll
    // holds open is still browsed and edited; it is seeded at a later opening.
    if (const core::Outcome<int> seeded = core::guarded([&] { return seedTrctCodes(folder); }); seeded.refused())
        m_host.messages().error(seeded.refusal());
    TRubricas.close();
    TRubricas.setFolder(folder);
    TRubricas.open();
    THistoricos.close();
    THistoricos.setFolder(folder);
    THistoricos.open();

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(createRubricasPage(), QStringLiteral("Rubricas - Homolognet"));
    m_pages->addTab(createRelacionamentoPage(), QStringLiteral("Relacionamento entre historicos e rubricas"));
    m_pages->setCurrentIndex(1);
    // Leaving the relationship page leaves its row.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { storeRelationRow(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    resize(980, 640);

    reloadRubricas();
    m_relations->reload();
    goToHistorico(0);
    setEditing(false);
}

TfoEditarRubricas::~TfoEditarRubricas() = default;

QWidget *TfoEditarRubricas::createRubricasPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsRubricas"));

    m_gridRubricas = grid(QStringLiteral("DBGridRubricas"));
    m_gridRubricas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rubricasModel = new shell::DatasetModel(TRubricas,
                                              {{"Codigo", "Codigo"},
                                               {"Desc", "Descrição"},
                                               {"Valor", "Valor"},
                                               {"Quantidade", "Quantidade"},
                                               {"Percentual", "Percentual"},
                                               {"VlrBaseCalc", "VlrBaseCalc"},
                                               {"Oficial", "Oficial"},
                                               {"Desconto", "Desconto"}},
                                              this);
    m_gridRubricas->setModel(m_rubricasModel);
    m_gridRubricas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_gridRubricas->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_gridRubricas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && TRubricas.state() == payroll::Table::State::Browse) {
                    TRubricas.setRecNo(current.row());
                    showRubrica();
                }
            });

    PeditarRubricas = new QWidget;
    PeditarRubricas->setObjectName(QStringLiteral("PeditarRubricas"));
    DbeCodigo = new QLineEdit;
    DbeCodigo->setObjectName(QStringLiteral("DbeCodigo"));
    DbeCodigo->setMaxLength(3);
    DbeCodigo->setMaximumWidth(DbeCodigo->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    DbeDescricao = new QLineEdit;
    DbeDescricao->setObjectName(QStringLiteral("DbeDescricao"));
    DbeDescricao->setMaxLength(100);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Codigo")), 0, 0);
    fields->addWidget(DbeCodigo, 0, 1, Qt::AlignLeft);
    fields->addWidget(new QLabel(QStringLiteral("Descrição")), 1, 0);
    fields->addWidget(DbeDescricao, 1, 1);

    auto *flags = new QHBoxLayout;
    auto *incide = new QGroupBox(QStringLiteral("Especifico Extra Oficiais (Incide na base de cálculo)"));
    incide->setObjectName(QStringLiteral("gbIncide"));
    auto *incideLayout = new QVBoxLayout(incide);
    auto *integra = new QGroupBox(QStringLiteral("Especifico Extra Oficiais (Integra na apuração"));
    integra->setObjectName(QStringLiteral("gbIntegra"));
    auto *integraLayout = new QVBoxLayout(integra);
    auto *plain = new QGridLayout;
    int at = 0;
    for (const FlagBox &box : flagBoxes()) {
        const QString field = QString::fromLatin1(box.field);
        auto *check = new QCheckBox(QString::fromUtf8(box.caption));
        check->setObjectName(QStringLiteral("chk") + field);
        m_flags.insert(field, check);
        if (field.startsWith(QLatin1String("NaoOfic_Inc")))
            incideLayout->addWidget(check);
        else if (field.startsWith(QLatin1String("NaoOfic_Int")))
            integraLayout->addWidget(check);
        else {
            plain->addWidget(check, at % 3, at / 3);
            ++at;
        }
    }
    flags->addLayout(plain);
    flags->addWidget(incide);
    flags->addWidget(integra);
    flags->addStretch();

    auto *panelLayout = new QVBoxLayout(PeditarRubricas);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addLayout(fields);
    panelLayout->addLayout(flags);

    auto *tips = new QVBoxLayout;
    for (const char *tip :
         {"Dicas : ",
          "Rubricas adicionais, de controle do sistema/cliente, podem ser inseridas respeitando codigo maior que 100, "
          "tendo o cuidado de não marcar o campo OFICIAL.",
          "Quando configurar rubricas adicionais, nunca marque Valor e Percentual ao mesmo tempo."}) {
        auto *label = new QLabel(QString::fromUtf8(tip));
        label->setWordWrap(true);
        tips->addWidget(label);
    }

    btnInserir = button(QStringLiteral("Inserir"), QStringLiteral("btnInserir"));
    btnAlterar = button(QStringLiteral("Alterar"), QStringLiteral("btnAlterar"));
    btnExcluir = button(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"));
    btnGravar = button(QStringLiteral("Gravar"), QStringLiteral("btnGravar"));
    btnCancelar = button(QStringLiteral("Cancelar"), QStringLiteral("btnCancelar"));
    connect(btnInserir, &QPushButton::clicked, this, [this] { core::runHandler([this] { btnInserirClick(); }); });
    connect(btnAlterar, &QPushButton::clicked, this, [this] { core::runHandler([this] { btnAlterarClick(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { core::runHandler([this] { btnExcluirClick(); }); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { core::runHandler([this] { btnGravarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { core::runHandler([this] { btnCancelarClick(); }); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnInserir, btnAlterar, btnExcluir, btnGravar, btnCancelar})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_gridRubricas, 1);
    layout->addWidget(PeditarRubricas);
    layout->addLayout(tips);
    layout->addLayout(buttons);
    return page;
}

QWidget *TfoEditarRubricas::createRelacionamentoPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsRelacionamento"));

    m_gridHistoricos = grid(QStringLiteral("DBGridHistoricos"));
    m_relations = new RelationModel(THistoricos, this);
    m_gridHistoricos->setModel(m_relations);
    m_gridHistoricos->setItemDelegate(new RelationDelegate(m_host.messages(), m_gridHistoricos));
    m_gridHistoricos->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed);
    QHeaderView *header = m_gridHistoricos->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(RelationModel::DescRubrica, QHeaderView::Stretch);
    header->setSectionResizeMode(RelationModel::DescRubricaTRCT, QHeaderView::Stretch);
    // The row is stored when the operator leaves it.
    connect(m_gridHistoricos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid() && previous.row() == m_relations->pendingRow())
                    storeRelationRow();
                if (current.isValid() && current.row() < THistoricos.rowCount())
                    THistoricos.setRecNo(current.row());
            });

    ePesqCodigoHist = new QLineEdit;
    ePesqCodigoHist->setObjectName(QStringLiteral("ePesqCodigoHist"));
    ePesqCodigoHist->setMaxLength(3);
    ePesqCodigoHist->setMaximumWidth(ePesqCodigoHist->fontMetrics().horizontalAdvance(QStringLiteral("000000000")));
    ePesqNOMEHist = new QLineEdit;
    ePesqNOMEHist->setObjectName(QStringLiteral("ePesqNOMEHist"));
    auto *ft = button(QStringLiteral("FT"), QStringLiteral("Button1"));
    connect(ePesqCodigoHist, &QLineEdit::textChanged, this,
            [this](const QString &text) { core::runHandler([&] { ePesqCodigoHistChange(text); }); });
    connect(ePesqNOMEHist, &QLineEdit::textChanged, this,
            [this](const QString &text) { core::runHandler([&] { ePesqNOMEHistChange(text); }); });
    connect(ft, &QPushButton::clicked, this, [this] { core::runHandler([this] { Button1Click(); }); });

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Codigo")));
    search->addWidget(ePesqCodigoHist);
    search->addSpacing(12);
    search->addWidget(new QLabel(QStringLiteral("Descrição")));
    search->addWidget(ePesqNOMEHist, 1);
    search->addWidget(ft);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(search);
    layout->addWidget(m_gridHistoricos, 1);
    return page;
}

void TfoEditarRubricas::setEditing(bool editing)
{
    btnInserir->setEnabled(!editing);
    btnAlterar->setEnabled(!editing);
    btnExcluir->setEnabled(!editing);
    btnGravar->setEnabled(editing);
    btnCancelar->setEnabled(editing);
    PeditarRubricas->setEnabled(editing);
    // The row being edited stays the grid's current row until it is stored
    // or cancelled.
    m_gridRubricas->setEnabled(!editing);
}

void TfoEditarRubricas::showRubrica()
{
    const bool any = TRubricas.state() != payroll::Table::State::Browse || !TRubricas.isEmpty();
    auto text = [&](const QString &field) {
        return any ? payroll::displayText(TRubricas.editValue(field)) : QString();
    };
    DbeCodigo->setText(text(QStringLiteral("Codigo")));
    DbeDescricao->setText(text(QStringLiteral("Desc")));
    for (const FlagBox &box : flagBoxes()) {
        const QString field = QString::fromLatin1(box.field);
        m_flags.value(field)->setChecked(text(field) == QLatin1String(box.ticked));
    }
}

void TfoEditarRubricas::reloadRubricas()
{
    m_rubricasModel->reload();
    if (!TRubricas.isEmpty())
        m_gridRubricas->setCurrentIndex(m_rubricasModel->index(TRubricas.recNo(), 0));
    showRubrica();
}

void TfoEditarRubricas::btnInserirClick()
{
    CodeKind kind = CodeKind::Externa;
    {
        TfoEscolheTipoRubrica chooser(this);
        chooser.setKind(CodeKind::Externa);
        chooser.exec();
        kind = chooser.kind();
    }
    const QString answer = m_host.messages().input(newCodeTitle(kind), QStringLiteral("Codigo"), QString());
    const core::Outcome<NewCodeCheck> checked = core::guarded(
        [&] { return checkNewCode(kind, answer, TRubricas.folder()); });
    const NewCodeCheck check = checked.refused()
        ? NewCodeCheck{QString(), QString::fromUtf8(kInsertError) + checked.refusal()}
        : checked.value();
    if (!check.error.isEmpty()) {
        m_host.messages().error(check.error);
        return;
    }
    if (check.code.isEmpty())
        return;
    insertNewCode(TRubricas, kind, check.code);
    setEditing(true);
    showRubrica();
    DbeDescricao->setFocus();
}

void TfoEditarRubricas::btnAlterarClick()
{
    TRubricas.edit();  // an empty table says so
    setEditing(true);
    showRubrica();
    DbeDescricao->setFocus();
}

void TfoEditarRubricas::btnExcluirClick()
{
    if (TRubricas.isEmpty() || !m_host.messages().question(QStringLiteral("Confirma exclusão do registro?")))
        return;
    TRubricas.remove();
    reloadRubricas();
    // Pay items related to the deleted code keep it; the grid no longer
    // finds its description.
    storeRelationRow();
    m_relations->reload();
}

void TfoEditarRubricas::btnGravarClick()
{
    // A code typed in the panel passes the rules of a new code; an empty
    // key is never stored.
    const QString held = payroll::displayText(TRubricas.editValue(QStringLiteral("Codigo")));
    const core::Outcome<NewCodeCheck> checked = core::guarded(
        [&] { return checkChangedCode(held, DbeCodigo->text(), TRubricas.folder()); });
    const NewCodeCheck check = checked.refused()
        ? NewCodeCheck{QString(), QString::fromUtf8(kChangeError) + checked.refusal()}
        : checked.value();
    if (!check.error.isEmpty()) {
        m_host.messages().error(check.error);
        return;
    }
    const core::Outcome<core::Done> stored = core::guarded([&] {
        TRubricas.setValue(QStringLiteral("Codigo"), DbeCodigo->text());
        TRubricas.setValue(QStringLiteral("Desc"), DbeDescricao->text());
        for (const FlagBox &box : flagBoxes()) {
            const QString field = QString::fromLatin1(box.field);
            TRubricas.setValue(field,
                               QString::fromLatin1(m_flags.value(field)->isChecked() ? box.ticked : box.unticked));
        }
        TRubricas.post();
    });
    if (stored.refused()) {
        // The change stays pending; the operator corrects it or cancels.
        m_host.messages().error(stored.refusal());
        return;
    }
    setEditing(false);
    reloadRubricas();
    storeRelationRow();
    m_relations->reload();
}

void TfoEditarRubricas::btnCancelarClick()
{
    TRubricas.cancel();
    setEditing(false);
    showRubrica();
}

void TfoEditarRubricas::ePesqCodigoHistChange(const QString &text)
{
    if (THistoricos.locate(QStringLiteral("HCODIGO"), text))
        goToHistorico(THistoricos.recNo());
}

void TfoEditarRubricas::ePesqNOMEHistChange(const QString &text)
{
    if (THistoricos.locate(QStringLiteral("HNOME"), text, true))
        goToHistorico(THistoricos.recNo());
}

void TfoEditarRubricas::Button1Click()
{
    storeRelationRow();
    // The typed name is the filter's value, never an expression.
    THistoricos.setFilter(payroll::Filter::equals(QStringLiteral("HNOME"), ePesqNOMEHist->text()));
    m_relations->reload();
    goToHistorico(0);
}

void TfoEditarRubricas::goToHistorico(int row)
{
    if (row >= 0 && row < m_relations->rowCount())
        m_gridHistoricos->setCurrentIndex(
            m_relations->index(row, std::max(0, m_gridHistoricos->currentIndex().column())));
}

bool TfoEditarRubricas::storeRelationRow()
{
    const QString refusal = m_relations->store();
    if (refusal.isEmpty())
        return true;
    if (!m_relations->conflict()) {
        m_host.messages().error(refusal);
        return false;
    }
    const QString item = m_relations->pendingItem();
    if (m_host.messages().question(
            QStringLiteral("A rubrica %1 foi alterada por outro programa depois que esta janela leu a tabela HISTFP; "
                           "nada foi gravado.\n\nRecarregar a tabela? O valor digitado continua na linha, ao lado do "
                           "que está gravado agora, e é gravado quando você deixar a linha.")
                .arg(item)))
        m_relations->reloadKeepingPending();
    else
        m_relations->dropChange();
    return false;
}

bool TfoEditarRubricas::settlePendingRubrica()
{
    if (TRubricas.state() == payroll::Table::State::Browse)
        return true;
    if (m_host.messages().question(QStringLiteral("A rubrica em edição na página \"Rubricas - Homolognet\" não foi "
                                                  "gravada. Gravar antes de fechar?"))) {
        btnGravarClick();
        return TRubricas.state() == payroll::Table::State::Browse;
    }
    if (m_host.messages().question(QStringLiteral("Descartar a alteração da rubrica e fechar a janela?"))) {
        btnCancelarClick();
        return true;
    }
    m_pages->setCurrentIndex(0);
    DbeDescricao->setFocus();
    return false;
}

void TfoEditarRubricas::done(int result)
{
    if (!settlePendingRubrica())
        return;
    // Leaving the grid's row takes a value still in its editor and stores
    // the row.
    m_gridHistoricos->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    storeRelationRow();
    TRubricas.cancel();
    QDialog::done(result);
}

void openEditarRubricas(shell::WindowHost &host)
{
    core::runHandler([&host] {
        TfoEditarRubricas editor(host, host.mainWindow());
        editor.exec();
    });
}

}  // namespace maintenance::ui
