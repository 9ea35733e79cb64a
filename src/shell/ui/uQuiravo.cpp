#include "uQuiravo.h"

#include "EmployeePage.h"
#include "core/Messages.h"
#include "shell/Session.h"
#include "shell/host/ButtonHandler.h"
#include "uLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

TfoQuiravo::TfoQuiravo(Session &session, QWidget *parent) : QMainWindow(parent), m_session(session)
{
    setObjectName(QStringLiteral("foQuiravo"));
    setWindowTitle(QStringLiteral("Quiravo - Homolognet, TRCT e DIRF"));
    resize(1260, 700);

    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl->setDocumentMode(false);

    m_pageFunc = new QWidget;
    m_pageFunc->setObjectName(QStringLiteral("PageFunc"));
    m_employees = new EmployeePage(m_session, m_pageFunc);
    auto *funcLayout = new QVBoxLayout(m_pageFunc);
    funcLayout->setContentsMargins(0, 0, 0, 0);
    funcLayout->addWidget(m_employees);

    m_pageArq = new QWidget;
    m_pageArq->setObjectName(QStringLiteral("PageArq"));
    m_pageArqLayout = new QVBoxLayout(m_pageArq);
    m_pageArqLayout->setContentsMargins(0, 0, 0, 0);

    m_pageControl->addTab(m_pageFunc, QStringLiteral("Funcionário :"));
    m_pageControl->addTab(m_pageArq, QStringLiteral("Arquivo a ser gerado :"));
    setCentralWidget(m_pageControl);

    m_baseLabel = new QLabel(this);
    statusBar()->addWidget(m_baseLabel, 1);
    connect(&m_session, &Session::branchChanged, this, &TfoQuiravo::showBaseInStatusBar);
    showBaseInStatusBar();

    onClick(m_employees->JvXPButton7, [this] { JvXPButton7Click(); });
    onClick(m_employees->JvXPButton2, [this] { JvXPButton2Click(); });
    onClick(m_employees->JvXPButton1, [this] { JvXPButton1Click(); });
    onClick(m_employees->JvXPButton5, [this] { JvXPButton5Click(); });
    onClick(m_employees->JvXPButton8, [this] { JvXPButton8Click(); });
    onClick(m_employees->btnHistorico, [this] { openWindow(WindowAction::ChangeHistory); });
    onClick(m_employees->JvXPButton6, [this] { JvXPButton6Click(); });

    core::runHandler([this] { FormCreate(); });
}

TfoQuiravo::~TfoQuiravo() = default;

core::Messages &TfoQuiravo::messages()
{
    return core::messages();
}

void TfoQuiravo::openWindow(WindowAction action)
{
    m_routes.open(action, *this);
}

void TfoQuiravo::FormCreate()
{
    // Failures here are ignored: the windows that use the folders report them.
    const QDir program(m_session.settings().programFolder);
    program.mkpath(QStringLiteral("TmpDb"));
    program.mkpath(QStringLiteral("Arquivos"));
    showEmployeePage();
}

void TfoQuiravo::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // After the window is on screen, so the login opens over it.
    QTimer::singleShot(0, this, [this] { core::runHandler([this] { FormShow(); }); });
}

void TfoQuiravo::FormShow()
{
    m_shown = true;  // a direct call stands for the first showing
    delete m_login;
    m_login = new TfoLogin(m_session, messages(), this);
    m_login->exec();
    if (m_login->outcome() == TfoLogin::Outcome::EndProgram) {
        endProgram();
        return;
    }
    m_session.AbrirQueryFuncionario(QString(), QString(), QStringLiteral("NR_CPF"));
    const QString problem = m_session.installReferenceTables();
    if (!problem.isEmpty())
        messages().error(problem);
}

void TfoQuiravo::JvXPButton7Click()
{
    m_session.AbrirQueryFuncionario(m_employees->ePesqCodigoFunc->text(), m_employees->ePesqNomeFunc->text(),
                                    QStringLiteral("NR_CPF"));
}

void TfoQuiravo::JvXPButton2Click()
{
    // The case page loads the selected employee's case into PageArq.
    if (m_caseLoader)
        m_caseLoader();
}

void TfoQuiravo::JvXPButton1Click()
{
    openWindow(WindowAction::EmployeeEditor);
}

void TfoQuiravo::JvXPButton5Click()
{
    openWindow(WindowAction::PayItemRelations);
}

void TfoQuiravo::JvXPButton8Click()
{
    openWindow(WindowAction::Dirf);
}

void TfoQuiravo::JvXPButton6Click()
{
    close();
}

void TfoQuiravo::endProgram()
{
    m_programEnded = true;
    close();
    // Only a running message loop can be ended; outside one (a test driving
    // the window) exit() would make every later loop return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TfoQuiravo::setCasePage(QWidget *page, std::function<void()> load)
{
    m_pageArqLayout->addWidget(page);
    m_caseLoader = std::move(load);
}

void TfoQuiravo::showEmployeePage()
{
    m_pageControl->setTabVisible(m_pageControl->indexOf(m_pageFunc), true);
    m_pageControl->setTabVisible(m_pageControl->indexOf(m_pageArq), false);
    m_pageControl->setCurrentWidget(m_pageFunc);
}

void TfoQuiravo::showCasePage()
{
    m_pageControl->setTabVisible(m_pageControl->indexOf(m_pageArq), true);
    m_pageControl->setTabVisible(m_pageControl->indexOf(m_pageFunc), false);
    m_pageControl->setCurrentWidget(m_pageArq);
}

void TfoQuiravo::showBaseInStatusBar()
{
    payroll::Query &filial = m_session.QFilial();
    const QString companyFolder = m_session.companyFolder();
    if (companyFolder.isEmpty()) {
        m_baseLabel->setText(QStringLiteral("Nenhuma base de dados selecionada"));
        return;
    }
    QString branch;
    if (filial.isOpen() && !filial.isEmpty() && filial.fieldIndex(QStringLiteral("NOME")) >= 0)
        branch = filial.text(QStringLiteral("NOME"));
    m_baseLabel->setText(QStringLiteral("Base: %1    Filial: %2").arg(QDir::toNativeSeparators(companyFolder), branch));
}

}  // namespace shell
