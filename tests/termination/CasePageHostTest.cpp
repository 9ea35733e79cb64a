// The case page reaches the session, the main window's pages, the TRCT
// window and the message boxes through its host only: driven here on a
// test double of the host, then in the real main window for the TRCT route.

#include "CasePageHarness.h"
#include "support/CaseBase.h"

#include "termination/CaseLoader.h"

#include "core/Messages.h"
#include "shell/BaseSelection.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/host/WindowHost.h"
#include "shell/host/WindowRoutes.h"
#include "support/QStringPrinter.h"
#include "support/TestHost.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using casepage::widget;
using shell::WindowAction;

namespace {

shell::Settings settingsIn(const QString &programFolder)
{
    shell::Settings settings;
    settings.programFolder = programFolder;
    return settings;
}

class CasePageOnAHost : public ::testing::Test {
protected:
    CasePageOnAHost()
    {
        casefixture::writeBase(base.path());
        EXPECT_TRUE(host.openBase(base.path(), QStringLiteral("EMPRESA")));
        host.listEmployees();
        page = new termination::ui::CasePage(host, &main);
        auto *layout = new QVBoxLayout(&main);
        layout->addWidget(page);
        main.resize(1180, 760);
        main.show();
    }

    // Loads the employee's case as "   Selecionar o Funcionario >>" does.
    void load(const QString &codfun)
    {
        ASSERT_TRUE(hostSession.QFunc().locate(QStringLiteral("CODFUN"), codfun)) << codfun.toStdString();
        core::runHandler([this] { page->JvXPButton2Click(); });
    }

    QTemporaryDir base;
    QTemporaryDir program;
    // The host's boxes are not the installed ones (screenBoxes, made after
    // them and so installed over them): the page must show through its host.
    TestHost host{settingsIn(program.path())};
    core::ScriptedMessages screenBoxes;
    shell::Session &hostSession = host.session();
    core::ScriptedMessages &hostBoxes = host.boxes;
    QWidget &main = host.main;
    QStringList &pagesShown = host.pagesShown;
    QVector<WindowAction> &opened = host.opened;
    termination::ui::CasePage *page = nullptr;
};

TEST_F(CasePageOnAHost, LoadsShowsAndLeavesThroughItsHost)
{
    load(QStringLiteral("000030"));
    EXPECT_EQ(hostBoxes.errors(), QStringList{QString::fromUtf8(termination::kNoTerminationDate)});
    EXPECT_TRUE(pagesShown.isEmpty()) << "a refused case stays on the employee page";

    hostBoxes.clear();
    load(QStringLiteral("010036"));
    EXPECT_TRUE(hostBoxes.shown().isEmpty()) << hostBoxes.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pagesShown, QStringList{QStringLiteral("case")});
    EXPECT_EQ(widget<QLineEdit>(page, QStringLiteral("DbeNomeFuncionario"))->text(), QStringLiteral("ANA DAS FLORES"))
        << "the current employee of the host's session";
    EXPECT_EQ(page->caseInputs().text(QStringLiteral("eArqXml")),
              termination::defaultXmlFileName(program.path(), QStringLiteral("010036")))
        << "the program folder of the host's session";

    page->Btn_VisualizarTRCT->click();
    EXPECT_EQ(opened, QVector<WindowAction>{WindowAction::Trct});

    page->Btn_voltar->click();
    EXPECT_EQ(pagesShown, (QStringList{QStringLiteral("case"), QStringLiteral("employees")}));

    page->JvXPButton4->click();
    EXPECT_FALSE(main.isVisible()) << "  Sair closes the host's main window";
    EXPECT_TRUE(screenBoxes.shown().isEmpty());
}

TEST_F(CasePageOnAHost, ReplacingAnExistingFileIsAskedThroughTheHost)
{
    const QString file = termination::defaultXmlFileName(program.path(), QStringLiteral("010036"));
    QDir().mkpath(QFileInfo(file).path());
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    load(QStringLiteral("010036"));
    termination::CaseInputs inputs = page->caseInputs();
    inputs.setText(QStringLiteral("CbxTomador"), QStringLiteral("SIM"));
    inputs.setText(QStringLiteral("i_DTBaseCategoriaProfissional"), QStringLiteral("1025"));
    inputs.setText(QStringLiteral("eQtdDescansoRemMesAfast"), QStringLiteral("4"));
    inputs.setText(QStringLiteral("i_DTTerminoContratoPrazoDeterminado"), QStringLiteral("31/12/2023"));
    page->setCaseInputs(inputs);
    page->Btn_Validar->click();
    ASSERT_TRUE(page->Btn_Gerar->isEnabled()) << page->MLog->toPlainText().toStdString();

    hostBoxes.answerQuestions({true});
    page->Btn_Gerar->click();
    ASSERT_EQ(hostBoxes.shown().size(), 2);
    EXPECT_EQ(hostBoxes.shown()[0].text, QStringLiteral("O arquivo já existe, deseja recriar?"));
    EXPECT_EQ(hostBoxes.informations().size(), 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readAll().startsWith("<?xml"));
    EXPECT_EQ(pagesShown.last(), QStringLiteral("employees")) << "generation ends on the employee page";
    EXPECT_TRUE(screenBoxes.shown().isEmpty());
}

// "Gerar eSocial (S-2299)" sits beside "Gerar Arquivo", follows the same
// validation and opens the host's eSocial window.
TEST_F(CasePageOnAHost, TheEsocialEventGoesWithGerarArquivoThroughTheHost)
{
    load(QStringLiteral("010036"));
    ASSERT_TRUE(page->Btn_GerarEsocial);
    EXPECT_EQ(page->Btn_GerarEsocial->text(), QStringLiteral("Gerar eSocial (S-2299)"));
    EXPECT_EQ(page->Btn_GerarEsocial->parentWidget(), page->Btn_Gerar->parentWidget());
    EXPECT_FALSE(page->Btn_GerarEsocial->isEnabled()) << "disabled at loading, as Gerar Arquivo";

    page->Btn_Validar->click();  // the loaded case lacks inputs
    EXPECT_FALSE(page->Btn_GerarEsocial->isEnabled());

    termination::CaseInputs inputs = page->caseInputs();
    inputs.setText(QStringLiteral("CbxTomador"), QStringLiteral("SIM"));
    inputs.setText(QStringLiteral("i_DTBaseCategoriaProfissional"), QStringLiteral("1025"));
    inputs.setText(QStringLiteral("eQtdDescansoRemMesAfast"), QStringLiteral("4"));
    inputs.setText(QStringLiteral("i_DTTerminoContratoPrazoDeterminado"), QStringLiteral("31/12/2023"));
    page->setCaseInputs(inputs);
    page->Btn_Validar->click();
    ASSERT_TRUE(page->Btn_GerarEsocial->isEnabled()) << page->MLog->toPlainText().toStdString();
    page->Btn_GerarEsocial->click();
    EXPECT_EQ(opened, QVector<WindowAction>{WindowAction::EsocialS2299});

    // A case changed after the validation is validated again first.
    inputs.setText(QStringLiteral("i_DTBaseCategoriaProfissional"), QString());
    page->setCaseInputs(inputs);
    page->Btn_GerarEsocial->click();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(page->Btn_GerarEsocial->isEnabled());
    EXPECT_FALSE(page->Btn_Gerar->isEnabled());
    EXPECT_TRUE(screenBoxes.shown().isEmpty());
}

// In the main window, "  Termo Rescisão" opens the window the program
// registered, with the main window as host; until then it says so.
TEST(CasePageInTheMainWindow, TermoRescisaoOpensTheRegisteredWindowOrSaysItIsNotAvailable)
{
    casepage::Harness h;
    ASSERT_TRUE(h.session->QFunc().locate(QStringLiteral("CODFUN"), QStringLiteral("010036")));
    widget<QPushButton>(h.window->PageFunc(), QStringLiteral("JvXPButton2"))->click();
    ASSERT_EQ(h.window->PageControl1()->currentWidget(), h.window->PageArq());
    ASSERT_TRUE(h.boxes.shown().isEmpty()) << h.boxes.errors().join(QLatin1Char('\n')).toStdString();

    h.page->Btn_VisualizarTRCT->click();
    EXPECT_EQ(h.boxes.informations(), QStringList{shell::notAvailableMessage(WindowAction::Trct)});
    EXPECT_EQ(h.boxes.informations().value(0),
              QStringLiteral("A função \"Termo Rescisão\" não está disponível nesta versão do Quiravo."));

    // As the program registers it: the page's case is what the window reads.
    h.boxes.clear();
    QVector<shell::WindowHost *> hosts;
    QString employeeShown;
    termination::ui::CasePage *page = h.page;
    h.window->setWindow(WindowAction::Trct, [&, page](shell::WindowHost &host) {
        hosts << &host;
        employeeShown = page->caseShown().value(QStringLiteral("DbeNomeFuncionario"));
    });
    h.page->Btn_VisualizarTRCT->click();
    EXPECT_EQ(hosts, QVector<shell::WindowHost *>{h.window.get()});
    EXPECT_EQ(employeeShown, QStringLiteral("ANA DAS FLORES"));
    EXPECT_TRUE(h.boxes.shown().isEmpty());
}

}  // namespace
