#include "CasePageHarness.h"

#include "support/CaseBase.h"

#include "shell/BaseSelection.h"
#include "shell/Settings.h"
#include "shell/ui/uLogin.h"

#include <QApplication>
#include <QTimer>

namespace casepage {

Harness::Harness()
{
    casefixture::writeBase(base.path());
    shell::Settings settings;
    settings.programFolder = program.path();
    session = std::make_unique<shell::Session>(settings);
    window = std::make_unique<shell::TfoQuiravo>(*session);
    page = new termination::ui::CasePage(*window);
    window->setCasePage(page, [p = page] { p->JvXPButton2Click(); });
    window->resize(1180, 760);

    // The base-selection window opens with the first showing; it is closed
    // by its close box here and the base is chosen as its login would.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *login = qobject_cast<shell::TfoLogin *>(QApplication::activeModalWidget()))
            login->close();
    });
    closer.start(10);
    window->show();
    for (int i = 0; i < 200 && !(window->foLogin() && !window->foLogin()->isVisible()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    closer.stop();
    QApplication::processEvents();
    EXPECT_TRUE(window->foLogin() && !window->foLogin()->isVisible());

    EXPECT_TRUE(shell::pointAtBase(session->QFunc(), session->QFilial(), base.path(), QStringLiteral("EMPRESA")));
    session->notifyBranchChanged();
    session->AbrirQueryFuncionario(QString(), QString(), QStringLiteral("NR_CPF"));
    boxes.clear();
    testers = watchModels(*window);
}

Harness::~Harness()
{
    window->close();
}

void Harness::selectEmployee(const QString &codfun)
{
    ASSERT_TRUE(session->QFunc().locate(QStringLiteral("CODFUN"), codfun)) << codfun.toStdString();
}

}  // namespace casepage
