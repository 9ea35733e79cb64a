// The main window and the base-selection window, driven offscreen through
// their controls (found by objectName), with the message boxes scripted.
#include "support/ShellFixture.h"

#include "core/Messages.h"
#include "payroll/Dataset.h"
#include "shell/Session.h"
#include "shell/host/WindowRoutes.h"
#include "shell/ui/EmployeePage.h"
#include "shell/ui/uLogin.h"
#include "shell/ui/uQuiravo.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace shell;

namespace {

template <typename T>
T *control(QWidget *window, const char *objectName)
{
    T *found = window->findChild<T *>(QString::fromLatin1(objectName));
    if (!found)
        ADD_FAILURE() << "no control " << objectName;
    return found;
}

// Chooses an entry the way the operator does (by row, as names may repeat).
void choose(QComboBox *combo, int row)
{
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

void chooseText(QComboBox *combo, const QString &text)
{
    const int row = combo->findText(text);
    ASSERT_GE(row, 0) << text.toStdString();
    choose(combo, row);
}

// As a mouse click does: nothing when the button is disabled.
void click(QWidget *window, const char *button)
{
    if (QPushButton *b = control<QPushButton>(window, button))
        b->click();
}

QStringList items(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

class ShellWindows : public ::testing::Test {
protected:
    ShellWindows() : session(Settings::load(fixture.iniFile(), fixture.programFolder())) { }

    // Runs FormShow with `drive` acting on the modal base-selection window.
    void formShow(TfoQuiravo &window, std::function<void(TfoLogin &)> drive)
    {
        bool driven = false;
        QTimer::singleShot(0, &window, [&] {
            TfoLogin *login = window.foLogin();
            if (!login || !login->isVisible()) {
                ADD_FAILURE() << "the base-selection window is not open";
                return;
            }
            drive(*login);
            driven = true;
            if (login->isVisible())
                login->close();  // the close box
        });
        core::runHandler([&] { window.FormShow(); });
        EXPECT_TRUE(driven);
    }

    static void logInto(TfoLogin &login, const QString &company, int branchRow)
    {
        chooseText(control<QComboBox>(&login, "DblEmpresa"), company);
        click(&login, "Button1");
        choose(control<QComboBox>(&login, "DblFilial"), branchRow);
        click(&login, "btnLogin");
    }

    QStringList gridColumn(TfoQuiravo &window, int column)
    {
        QTableView *grid = control<QTableView>(&window, "DBGrid1");
        QStringList texts;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->model()->index(row, column).data().toString();
        return texts;
    }

    ShellFixture fixture;
    core::ScriptedMessages boxes;
    Session session;
};

TEST_F(ShellWindows, LoginWindowHasTheControlsAndCaptionsOfTheOldProgram)
{
    TfoLogin login(session, boxes);
    login.show();
    EXPECT_EQ(login.windowTitle(), "Lumera - Seleção de Base e Filial :");
    EXPECT_EQ(control<QPushButton>(&login, "Button1")->text(), "Ok");
    EXPECT_EQ(control<QPushButton>(&login, "btnLogin")->text(), "   Login");
    EXPECT_EQ(control<QPushButton>(&login, "JvXPButton2")->text(), "  Sair");
    EXPECT_FALSE(control<QPushButton>(&login, "btnLogin")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(&login, "eDirBaseWork")->text(), "");
    QComboBox *empresas = control<QComboBox>(&login, "DblEmpresa");
    EXPECT_EQ(items(empresas), (QStringList{"EMPRESA A", "EMPRESA B", "EMPRESA C"}));
    EXPECT_EQ(empresas->currentIndex(), -1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ShellWindows, WithoutSettingsTheLoginSaysWhyAndOffersNoBase)
{
    Session bare(Settings::load(fixture.root() + "/none.ini", fixture.programFolder()));
    TfoLogin login(bare, boxes);
    login.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().first().contains("empresaFolha.DB"));
    EXPECT_TRUE(boxes.errors().first().contains("none.ini"));
    EXPECT_EQ(control<QComboBox>(&login, "DblEmpresa")->count(), 0);

    control<QLineEdit>(&login, "eDirBaseWork")->setText("C:\\LUMERA\\EMPA");
    click(&login, "Button1");
    EXPECT_FALSE(control<QPushButton>(&login, "btnLogin")->isEnabled()) << "no drive C: without settings";
    control<QLineEdit>(&login, "eDirBaseWork")->setText(fixture.folderA());
    click(&login, "Button1");
    EXPECT_TRUE(control<QPushButton>(&login, "btnLogin")->isEnabled()) << "a local folder still works";
    EXPECT_EQ(boxes.errors().size(), 1);
}

TEST_F(ShellWindows, LoginOnAGoodFolderPointsTheQueriesAtIt)
{
    TfoLogin login(session, boxes);
    login.show();
    chooseText(control<QComboBox>(&login, "DblEmpresa"), "EMPRESA A");
    EXPECT_EQ(control<QLineEdit>(&login, "eDirBaseWork")->text(), "C:\\LUMERA\\EMPA");
    click(&login, "Button1");
    EXPECT_TRUE(control<QPushButton>(&login, "btnLogin")->isEnabled());
    QComboBox *filiais = control<QComboBox>(&login, "DblFilial");
    EXPECT_EQ(items(filiais), (QStringList{"MATRIZ", "FILIAL CENTRO", "FILIAL CENTRO"}));
    EXPECT_EQ(filiais->currentText(), "") << "no branch chosen yet";

    click(&login, "btnLogin");  // no branch: nothing happens
    EXPECT_EQ(login.outcome(), TfoLogin::Outcome::Closed);
    EXPECT_TRUE(login.isVisible());

    chooseText(filiais, "MATRIZ");
    click(&login, "btnLogin");
    EXPECT_EQ(login.outcome(), TfoLogin::Outcome::LoggedIn);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(session.QFunc().folder(), fixture.folderA());
    EXPECT_FALSE(session.QFunc().isOpen());
    EXPECT_EQ(session.companyFolder(), fixture.folderA());
    EXPECT_EQ(session.QFilial().text("CGC"), "11111111000111");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ShellWindows, AFolderThatDoesNotExistDisablesLoginWithoutAMessage)
{
    TfoLogin login(session, boxes);
    login.show();
    chooseText(control<QComboBox>(&login, "DblEmpresa"), "EMPRESA A");
    click(&login, "Button1");
    ASSERT_TRUE(control<QPushButton>(&login, "btnLogin")->isEnabled());

    chooseText(control<QComboBox>(&login, "DblEmpresa"), "EMPRESA C");
    EXPECT_EQ(control<QLineEdit>(&login, "eDirBaseWork")->text(), "C:\\LUMERA\\EMP09");
    click(&login, "Button1");
    EXPECT_FALSE(control<QPushButton>(&login, "btnLogin")->isEnabled());

    control<QLineEdit>(&login, "eDirBaseWork")->clear();
    click(&login, "Button1");
    EXPECT_FALSE(control<QPushButton>(&login, "btnLogin")->isEnabled());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(login.isVisible());
}

TEST_F(ShellWindows, ChoosingCompanyBAfterOkOnALogsIntoB)
{
    TfoLogin login(session, boxes);
    login.show();
    chooseText(control<QComboBox>(&login, "DblEmpresa"), "EMPRESA A");
    click(&login, "Button1");
    chooseText(control<QComboBox>(&login, "DblFilial"), "FILIAL CENTRO");

    chooseText(control<QComboBox>(&login, "DblEmpresa"), "EMPRESA B");
    EXPECT_EQ(control<QLineEdit>(&login, "eDirBaseWork")->text(), "C:\\\\EMPB") << "nothing normalised";
    EXPECT_EQ(items(control<QComboBox>(&login, "DblFilial")).first(), "MATRIZ") << "A's branches stay listed";
    click(&login, "btnLogin");

    EXPECT_EQ(login.outcome(), TfoLogin::Outcome::LoggedIn);
    EXPECT_EQ(session.QFunc().folder(), fixture.folderB());
    EXPECT_EQ(session.QFilial().folder(), fixture.folderB());
    EXPECT_EQ(session.QFilial().text("NOME"), "LOJA NORTE") << "no FILIAL CENTRO in B: the first branch";
}

TEST_F(ShellWindows, OfTwoBranchesWithOneNameTheFirstIsChosen)
{
    TfoLogin login(session, boxes);
    login.show();
    chooseText(control<QComboBox>(&login, "DblEmpresa"), "EMPRESA A");
    click(&login, "Button1");
    choose(control<QComboBox>(&login, "DblFilial"), 2);  // the second FILIAL CENTRO
    click(&login, "btnLogin");
    EXPECT_EQ(session.QFilial().text("CODIGO"), "002");
    EXPECT_EQ(session.QFilial().text("CGC"), "22222222000122");
}

TEST_F(ShellWindows, EnterMovesFromTheFolderToTheBranchAndOnToLogin)
{
    TfoLogin login(session, boxes);
    login.show();
    QApplication::setActiveWindow(&login);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    QLineEdit *folder = control<QLineEdit>(&login, "eDirBaseWork");
    QComboBox *filiais = control<QComboBox>(&login, "DblFilial");
    QPushButton *loginButton = control<QPushButton>(&login, "btnLogin");

    folder->setFocus();
    QTest::keyClick(folder, Qt::Key_Return);
    EXPECT_TRUE(filiais->hasFocus());
    QTest::keyClick(filiais, Qt::Key_Return);
    EXPECT_TRUE(filiais->hasFocus()) << "Login is disabled: the focus stays";
    EXPECT_TRUE(login.isVisible());

    folder->setText("C:\\lumera\\empa");
    click(&login, "Button1");
    QTest::keyClick(filiais, Qt::Key_Return);
    EXPECT_TRUE(loginButton->hasFocus());
    EXPECT_EQ(login.outcome(), TfoLogin::Outcome::Closed);
}

TEST_F(ShellWindows, MainWindowShowsOneTabAndTheEmployeeGrid)
{
    TfoQuiravo window(session);
    QTabWidget *pages = control<QTabWidget>(&window, "PageControl1");
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), "Funcionário :");
    EXPECT_EQ(pages->tabText(1), "Arquivo a ser gerado :");
    EXPECT_TRUE(pages->isTabVisible(0));
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_EQ(pages->currentWidget()->objectName(), "PageFunc");
    window.showCasePage();
    EXPECT_FALSE(pages->isTabVisible(0));
    EXPECT_TRUE(pages->isTabVisible(1));
    EXPECT_EQ(pages->currentWidget(), window.PageArq());
    window.showEmployeePage();
    EXPECT_EQ(pages->currentWidget(), window.PageFunc());

    QTableView *grid = control<QTableView>(&window, "DBGrid1");
    QStringList titles;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        titles << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
              (QStringList{"Codigo", "Nome", "Endereço", "Cidade", "Bairro", "Uf", "Cep", "Sexo", "Cpf", "Admissão",
                           "Afastamento"}));
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(control<QPushButton>(&window, "JvXPButton7")->text(), "  Pesquisar");
    EXPECT_EQ(control<QPushButton>(&window, "JvXPButton2")->text(), "   Selecionar o Funcionario >>");
    EXPECT_EQ(control<QPushButton>(&window, "JvXPButton1")->text(), "Editar Funcionario");
    EXPECT_EQ(control<QPushButton>(&window, "JvXPButton5")->text(), "Tab Relacionamento");
    EXPECT_EQ(control<QPushButton>(&window, "JvXPButton8")->text(), "  Gerar Dirf");
    EXPECT_EQ(control<QPushButton>(&window, "JvXPButton6")->text(), "  Sair");
}

TEST_F(ShellWindows, WorkFoldersAreMadeBesideTheProgram)
{
    QDir(fixture.programFolder()).removeRecursively();
    TfoQuiravo window(session);
    EXPECT_TRUE(QFileInfo(fixture.programFolder() + "/TmpDb").isDir());
    EXPECT_TRUE(QFileInfo(fixture.programFolder() + "/Arquivos").isDir());
}

// A shipped table that cannot be copied is reported with its reason at the
// login; the employee list opens all the same.
TEST_F(ShellWindows, AReferenceTableThatCannotBeCopiedIsReportedAtTheLogin)
{
    QFile::remove(fixture.programFolder() + "/TabRubricas.px");
    ASSERT_TRUE(QDir().mkpath(fixture.programFolder() + "/TabRubricas.px"));
    TfoQuiravo window(session);
    formShow(window, [](TfoLogin &login) { logInto(login, "EMPRESA A", 0); });
    ASSERT_EQ(boxes.errors().size(), 1) << boxes.errors().join("\n").toStdString();
    EXPECT_TRUE(
        boxes.errors().first().contains("Não foi possível copiar a tabela TabRubricas (arquivo TabRubricas.px)"))
        << boxes.errors().first().toStdString();
    EXPECT_TRUE(boxes.errors().first().contains("é uma pasta, não um arquivo comum"))
        << boxes.errors().first().toStdString();
    EXPECT_FALSE(QFile::exists(fixture.folderA() + "/TabRubricas.DB"));
    EXPECT_TRUE(QFile::exists(fixture.folderA() + "/TabRubricaTRCT.DB"));  // the other table is still copied
    EXPECT_EQ(gridColumn(window, 0).size(), 4);
}

TEST_F(ShellWindows, FirstShowingLogsInListsByCpfAndCopiesTheReferenceTables)
{
    QFile::copy(fixture.programFolder() + "/TabRubricas.DB", fixture.folderA() + "/TabRubricas.DB");
    TfoQuiravo window(session);
    formShow(window, [](TfoLogin &login) { logInto(login, "EMPRESA A", 0); });

    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.errors().join("\n").toStdString();
    EXPECT_EQ(gridColumn(window, 0), (QStringList{"010037", "010038", "010036", "010040"}));
    EXPECT_EQ(gridColumn(window, 8), (QStringList{"10000000000", "20000000000", "30000000000", "40000000000"}));
    EXPECT_EQ(gridColumn(window, 9).at(2), "01/02/2015");
    EXPECT_EQ(gridColumn(window, 10).at(2), "31/03/2024");
    EXPECT_EQ(gridColumn(window, 10).at(0), "");
    EXPECT_EQ(session.QFunc().text("CODFUN"), "010037") << "the first row is the current employee";

    // TabRubricas was there without its index: being the shipped table, it
    // gets the shipped index; TabRubricaTRCT was missing.
    EXPECT_TRUE(QFile::exists(fixture.folderA() + "/TabRubricas.px"));
    EXPECT_TRUE(QFile::exists(fixture.folderA() + "/TabRubricaTRCT.DB"));
    EXPECT_TRUE(QFile::exists(fixture.folderA() + "/TabRubricaTRCT.px"));

    // Moving in the grid moves the current employee.
    QTableView *grid = control<QTableView>(&window, "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(2, 1));
    EXPECT_EQ(session.QFunc().text("NOME"), "JOSÉ D'ÁVILA");
}

TEST_F(ShellWindows, ShowingTheMainWindowOpensTheLoginByItself)
{
    TfoQuiravo window(session);
    bool driven = false;
    std::function<void()> driveWhenOpen = [&] {
        TfoLogin *login = window.foLogin();
        if (!login || !login->isVisible()) {
            QTimer::singleShot(10, &window, driveWhenOpen);
            return;
        }
        logInto(*login, "EMPRESA B", 1);
        driven = true;
    };
    QTimer::singleShot(0, &window, driveWhenOpen);
    window.show();
    for (int i = 0; i < 200 && !session.QFunc().isOpen(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(driven);
    EXPECT_EQ(gridColumn(window, 1), QStringList{"BRUNO BARROS"});
    EXPECT_EQ(session.QFilial().text("NOME"), "LOJA SUL");
    EXPECT_TRUE(QFile::exists(fixture.folderB() + "/TabRubricas.px"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ShellWindows, SairInTheLoginEndsTheProgramAtOnce)
{
    TfoQuiravo window(session);
    formShow(window, [](TfoLogin &login) { click(&login, "JvXPButton2"); });
    EXPECT_TRUE(window.programEnded());
    EXPECT_FALSE(session.QFunc().isOpen());
    EXPECT_EQ(control<QTableView>(&window, "DBGrid1")->model()->rowCount(), 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ShellWindows, ClosingTheLoginLeavesTheMainWindowWithoutABase)
{
    TfoQuiravo window(session);
    formShow(window, [](TfoLogin &) {});
    EXPECT_FALSE(window.programEnded());
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().first().contains("Cadfun"));
    EXPECT_EQ(control<QTableView>(&window, "DBGrid1")->model()->rowCount(), 0);

    boxes.clear();
    click(&window, "JvXPButton7");  // searching still only reports the missing base
    EXPECT_EQ(boxes.errors().size(), 1);
    window.show();
    click(&window, "JvXPButton6");
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ShellWindows, SearchNarrowsTheListAndEnteringAnEditEmptiesBoth)
{
    TfoQuiravo window(session);
    formShow(window, [](TfoLogin &login) { logInto(login, "EMPRESA A", 0); });
    QLineEdit *code = control<QLineEdit>(&window, "ePesqCodigoFunc");
    QLineEdit *name = control<QLineEdit>(&window, "ePesqNomeFunc");

    name->setText("D'ÁVILA");
    click(&window, "JvXPButton7");
    EXPECT_EQ(gridColumn(window, 1), QStringList{"JOSÉ D'ÁVILA"});
    EXPECT_EQ(session.QFunc().text("CODFUN"), "010036");

    name->clear();
    code->setText("10036");
    click(&window, "JvXPButton7");
    EXPECT_EQ(gridColumn(window, 1), QStringList{});

    code->setText("010036");
    click(&window, "JvXPButton7");
    EXPECT_EQ(gridColumn(window, 1), QStringList{"JOSÉ D'ÁVILA"});

    code->clear();
    click(&window, "JvXPButton7");
    EXPECT_EQ(gridColumn(window, 1).size(), ShellFixture::kNamedEmployeesA);

    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    code->setText("010036");
    name->setText("SILVA");
    name->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(code->text(), "");
    EXPECT_EQ(name->text(), "");
    code->setText("010036");
    name->setText("SILVA");
    code->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(code->text(), "");
    EXPECT_EQ(name->text(), "");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(ShellWindows, AFailedSearchShowsTheEngineMessageAndEmptiesTheList)
{
    TfoQuiravo window(session);
    formShow(window, [](TfoLogin &login) { logInto(login, "EMPRESA A", 0); });
    ASSERT_EQ(gridColumn(window, 0).size(), ShellFixture::kNamedEmployeesA);
    ASSERT_TRUE(QFile::remove(fixture.folderA() + "/CADFUN.DB"));
    QFile::remove(fixture.folderA() + "/CADFUN.PX");
    click(&window, "JvXPButton7");
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().first().contains("adfun", Qt::CaseInsensitive)) << boxes.errors().first().toStdString();
    EXPECT_EQ(gridColumn(window, 0).size(), 0);
    EXPECT_EQ(session.companyFolder(), fixture.folderA()) << "the base stays chosen";
}

// The employee page's buttons open the windows registered for them, with the
// main window as their host; a button without one tells the operator.
TEST_F(ShellWindows, EmployeePageButtonsOpenTheirRegisteredWindowOrSaySoInPortuguese)
{
    struct Row {
        const char *button;
        WindowAction action;
    };
    const Row rows[] = {
        {"JvXPButton1", WindowAction::EmployeeEditor},
        {"JvXPButton5", WindowAction::PayItemRelations},
        {"JvXPButton8", WindowAction::Dirf},
        {"btnHistorico", WindowAction::ChangeHistory},
    };
    for (const Row &registered : rows) {
        SCOPED_TRACE(registered.button);
        boxes.clear();
        TfoQuiravo window(session);
        QVector<WindowHost *> openedWith;
        window.setWindow(registered.action, [&](WindowHost &host) { openedWith << &host; });

        QStringList expected;
        for (const Row &row : rows) {
            click(&window, row.button);
            if (row.action != registered.action)
                expected << notAvailableMessage(row.action);
        }
        EXPECT_EQ(openedWith, QVector<WindowHost *>{&window});
        EXPECT_EQ(boxes.informations(), expected);
        EXPECT_EQ(boxes.shown().size(), expected.size());
    }
    EXPECT_EQ(notAvailableMessage(WindowAction::Dirf),
              "A função \"Gerar Dirf\" não está disponível nesta versão do Quiravo.");
}

// A window opened by the host reads the session as it is at that moment,
// and after changing CADFUN reopens the list on the same employee.
TEST_F(ShellWindows, AnOpenedWindowSeesTheCurrentEmployeeAndReopensTheListOnIt)
{
    TfoQuiravo window(session);
    formShow(window, [](TfoLogin &login) { logInto(login, "EMPRESA A", 0); });
    control<QLineEdit>(&window, "ePesqNomeFunc")->setText("SILV");
    click(&window, "JvXPButton7");
    QTableView *grid = control<QTableView>(&window, "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(1, 1));

    QString seen;
    window.setWindow(WindowAction::EmployeeEditor, [&](WindowHost &host) {
        EXPECT_EQ(host.mainWindow(), &window);
        EXPECT_EQ(host.session().companyFolder(), fixture.folderA());
        seen = host.session().QFunc().text("NOME");
        payroll::Table cadfun("CADFUN");
        cadfun.setFolder(host.session().companyFolder());
        cadfun.open();
        ASSERT_TRUE(cadfun.locate("CODFUN", host.session().QFunc().text("CODFUN")));
        cadfun.setValue("NOME", "ANA SILVIA SOUZA");
        cadfun.post();
        host.session().reopenEmployees();
    });
    click(&window, "JvXPButton1");

    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.errors().join("\n").toStdString();
    EXPECT_EQ(seen, "ANA SILVIA");
    EXPECT_EQ(gridColumn(window, 1), (QStringList{"MARIA SILVA", "ANA SILVIA SOUZA"}));
    EXPECT_EQ(grid->currentIndex().row(), 1) << "the grid stays on the edited employee";
    EXPECT_EQ(session.QFunc().text("CODFUN"), "010038");
}

}  // namespace
