#include "EmployeePage.h"

#include "shell/DatasetModel.h"
#include "shell/EmployeeList.h"
#include "shell/Session.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {

namespace {

QPushButton *makeButton(QWidget *parent, const char *objectName, const QString &caption, QStyle::StandardPixmap icon)
{
    auto *button = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumHeight(32);
    button->setMinimumWidth(std::max(120, button->sizeHint().width() + 20));
    return button;
}

// Widths that fit the payroll's field sizes in the usual font.
constexpr int kColumnWidths[] = {64, 220, 220, 150, 140, 34, 74, 42, 104, 84, 90};

}  // namespace

EmployeePage::EmployeePage(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    ePesqCodigoFunc = new QLineEdit(this);
    ePesqCodigoFunc->setObjectName(QStringLiteral("ePesqCodigoFunc"));
    ePesqCodigoFunc->setFixedWidth(90);
    ePesqNomeFunc = new QLineEdit(this);
    ePesqNomeFunc->setObjectName(QStringLiteral("ePesqNomeFunc"));
    ePesqNomeFunc->setMinimumWidth(280);
    JvXPButton7 = makeButton(this, "JvXPButton7", QStringLiteral("  Pesquisar"), QStyle::SP_FileDialogContentsView);

    auto *labelCodigo = new QLabel(QStringLiteral("Codigo"), this);
    labelCodigo->setBuddy(ePesqCodigoFunc);
    auto *labelNome = new QLabel(QStringLiteral("Nome"), this);
    labelNome->setBuddy(ePesqNomeFunc);

    auto *search = new QHBoxLayout;
    search->setSpacing(6);
    search->addWidget(labelCodigo);
    search->addWidget(ePesqCodigoFunc);
    search->addSpacing(12);
    search->addWidget(labelNome);
    search->addWidget(ePesqNomeFunc, 1);
    search->addSpacing(6);
    search->addWidget(JvXPButton7);
    search->addStretch(1);

    m_model = new DatasetModel(m_session.QFunc(), employeeColumns(), this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 8);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int c = 0; c < int(std::size(kColumnWidths)); ++c)
        DBGrid1->setColumnWidth(c, kColumnWidths[c]);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { moveQFunc(current.row()); });

    JvXPButton2 = makeButton(this, "JvXPButton2", QStringLiteral("   Selecionar o Funcionario >>"),
                             QStyle::SP_ArrowForward);
    JvXPButton1 = makeButton(this, "JvXPButton1", QStringLiteral("Editar Funcionario"),
                             QStyle::SP_FileDialogDetailedView);
    JvXPButton5 = makeButton(this, "JvXPButton5", QStringLiteral("Tab Relacionamento"), QStyle::SP_FileDialogListView);
    JvXPButton8 = makeButton(this, "JvXPButton8", QStringLiteral("  Gerar Dirf"), QStyle::SP_DialogSaveButton);
    btnHistorico = makeButton(this, "btnHistorico", QStringLiteral("Histórico de alterações"),
                              QStyle::SP_FileDialogContentsView);
    JvXPButton6 = makeButton(this, "JvXPButton6", QStringLiteral("  Sair"), QStyle::SP_DialogCloseButton);
    JvXPButton2->setMinimumWidth(240);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addWidget(JvXPButton2);
    actions->addWidget(JvXPButton1);
    actions->addWidget(JvXPButton5);
    actions->addWidget(JvXPButton8);
    actions->addWidget(btnHistorico);
    actions->addStretch(1);
    actions->addWidget(JvXPButton6);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(actions);

    ePesqCodigoFunc->installEventFilter(this);
    ePesqNomeFunc->installEventFilter(this);
    connect(&m_session, &Session::employeesChanged, this, &EmployeePage::followQFunc);
}

bool EmployeePage::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a search edit from another control, not the window coming
    // back to the front.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == ePesqCodigoFunc)
                ePesqCodigoFuncEnter();
            else if (watched == ePesqNomeFunc)
                ePesqNomeFuncEnter();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EmployeePage::ePesqCodigoFuncEnter()
{
    ePesqCodigoFunc->clear();
    ePesqNomeFunc->clear();
}

void EmployeePage::ePesqNomeFuncEnter()
{
    ePesqCodigoFunc->clear();
    ePesqNomeFunc->clear();
}

void EmployeePage::followQFunc()
{
    m_following = true;
    m_model->reload();
    payroll::Query &qFunc = m_session.QFunc();
    if (qFunc.isOpen() && !qFunc.isEmpty())
        DBGrid1->setCurrentIndex(m_model->index(qFunc.recNo(), 0));
    m_following = false;
}

void EmployeePage::moveQFunc(int row)
{
    payroll::Query &qFunc = m_session.QFunc();
    if (m_following || row < 0 || !qFunc.isOpen() || row >= qFunc.rowCount())
        return;
    qFunc.setRecNo(row);
}

}  // namespace shell
