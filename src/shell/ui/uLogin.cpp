#include "uLogin.h"

#include "core/Messages.h"
#include "shell/BaseSelection.h"
#include "shell/Session.h"
#include "shell/host/ButtonHandler.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

namespace {

QPushButton *makeButton(QWidget *parent, const char *objectName, const QString &caption, QStyle::StandardPixmap icon)
{
    auto *button = new QPushButton(parent->style()->standardIcon(icon), caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    return button;
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

TfoLogin::TfoLogin(Session &session, core::Messages &messages, QWidget *parent)
    : QDialog(parent), m_session(session), m_messages(messages)
{
    setObjectName(QStringLiteral("TfoLogin"));
    setWindowTitle(QStringLiteral("Lumera - Seleção de Base e Filial :"));
    setModal(true);

    auto *group = new QGroupBox(QStringLiteral("Base de dados :"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));

    DblEmpresa = new QComboBox(group);
    DblEmpresa->setObjectName(QStringLiteral("DblEmpresa"));
    DblEmpresa->setMinimumWidth(300);
    Button1 = makeButton(group, "Button1", QStringLiteral("Ok"), QStyle::SP_DialogApplyButton);

    eDirBaseWork = new QLineEdit(group);
    eDirBaseWork->setObjectName(QStringLiteral("eDirBaseWork"));
    QAction *browse = eDirBaseWork->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                              QLineEdit::TrailingPosition);
    browse->setToolTip(QStringLiteral("Procurar a pasta da base"));
    connect(browse, &QAction::triggered, this, [this] { core::runHandler([this] { browseFolder(); }); });

    DblFilial = new QComboBox(group);
    DblFilial->setObjectName(QStringLiteral("DblFilial"));

    auto *labelEmpresa = new QLabel(QStringLiteral("Empresa"), group);
    labelEmpresa->setBuddy(DblEmpresa);
    auto *labelFilial = new QLabel(QStringLiteral("Filial"), group);
    labelFilial->setBuddy(DblFilial);

    auto *grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(labelEmpresa, 0, 0, 1, 2);
    grid->addWidget(DblEmpresa, 1, 0);
    grid->addWidget(Button1, 1, 1);
    grid->addWidget(eDirBaseWork, 2, 0, 1, 2);
    grid->addItem(new QSpacerItem(0, 6), 3, 0);
    grid->addWidget(labelFilial, 4, 0, 1, 2);
    grid->addWidget(DblFilial, 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    btnLogin = makeButton(this, "btnLogin", QStringLiteral("   Login"), QStyle::SP_DialogOkButton);
    btnLogin->setEnabled(false);
    btnLogin->setMinimumWidth(110);
    JvXPButton2 = makeButton(this, "JvXPButton2", QStringLiteral("  Sair"), QStyle::SP_DialogCloseButton);
    JvXPButton2->setMinimumWidth(110);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnLogin);
    buttons->addWidget(JvXPButton2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    // The window previews keys: Enter moves between the controls.
    for (QWidget *w :
         {static_cast<QWidget *>(eDirBaseWork), static_cast<QWidget *>(DblEmpresa), static_cast<QWidget *>(DblFilial)})
        w->installEventFilter(this);

    connect(DblEmpresa, &QComboBox::activated, this, [this] { core::runHandler([this] { DblEmpresaClick(); }); });
    onClick(Button1, [this] { Button1Click(); });
    onClick(btnLogin, [this] { btnLoginClick(); });
    onClick(JvXPButton2, [this] { JvXPButton2Click(); });
}

TfoLogin::~TfoLogin() = default;

void TfoLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    try {
        FormShow();
    } catch (const std::exception &e) {
        // Shown once the window is on screen, so the box has something to sit on.
        const QString text = QString::fromUtf8(e.what());
        QTimer::singleShot(0, this, [this, text] { m_messages.error(text); });
    }
}

void TfoLogin::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Esc does not leave the window.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfoLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        bool handled = false;
        if (watched == eDirBaseWork)
            eDirBaseWorkKeyPress(key, handled);
        else if (watched == DblEmpresa || watched == DblFilial)
            DblFilialKeyPress(key, handled);
        if (handled)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfoLogin::FormShow()
{
    DblEmpresa->setFocus();
    openCompanyRegister(m_session.settings(), m_empresas);
    fillCompanies();
}

void TfoLogin::fillCompanies()
{
    const QSignalBlocker blocker(DblEmpresa);
    DblEmpresa->clear();
    if (!m_empresas.isOpen() || m_empresas.isEmpty())
        return;
    for (m_empresas.first(); !m_empresas.eof(); m_empresas.next())
        DblEmpresa->addItem(m_empresas.text(QStringLiteral("Nome")), m_empresas.text(QStringLiteral("Codigo")));
    m_empresas.first();
    DblEmpresa->setCurrentIndex(-1);
}

void TfoLogin::DblEmpresaClick()
{
    const QString codigo = DblEmpresa->currentData().toString();
    if (codigo.isEmpty() || !locateCompany(m_empresas, codigo))
        return;
    eDirBaseWork->setText(companyFolderText(m_session.settings(), m_empresas.text(QStringLiteral("Diretorio"))));
}

void TfoLogin::eDirBaseWorkKeyPress(QKeyEvent *event, bool &handled)
{
    if (!isEnter(event))
        return;
    DblFilial->setFocus();
    handled = true;
}

void TfoLogin::DblFilialKeyPress(QKeyEvent *event, bool &handled)
{
    if (!isEnter(event))
        return;
    if (btnLogin->isEnabled())
        btnLogin->setFocus();
    handled = true;
}

void TfoLogin::Button1Click()
{
    const QString folder = existingFolder(m_session.settings(), eDirBaseWork->text());
    if (folder.isEmpty()) {
        btnLogin->setEnabled(false);
        return;
    }
    // The list must not offer the old base's branches if the new one fails.
    try {
        openBranches(m_session.QFilial(), folder);
    } catch (...) {
        DblFilial->clear();
        throw;
    }
    fillBranches();
    btnLogin->setEnabled(true);
    DblFilial->setFocus();
}

void TfoLogin::fillBranches()
{
    DblFilial->clear();
    DblFilial->addItems(branchNames(m_session.QFilial()));
    DblFilial->setCurrentIndex(-1);
}

void TfoLogin::btnLoginClick()
{
    const QString branch = DblFilial->currentText();
    if (branch.isEmpty())
        return;
    const QString folder = existingFolder(m_session.settings(), eDirBaseWork->text());
    if (folder.isEmpty())
        return;
    m_session.chooseBase(folder, branch);
    m_session.notifyBranchChanged();
    m_outcome = Outcome::LoggedIn;
    accept();
}

void TfoLogin::JvXPButton2Click()
{
    m_outcome = Outcome::EndProgram;
    reject();
}

void TfoLogin::browseFolder()
{
    const QString start = m_session.settings().drives.resolve(eDirBaseWork->text());
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Pasta da base de dados"), start);
    if (!chosen.isEmpty())
        eDirBaseWork->setText(chosen);
}

}  // namespace shell
