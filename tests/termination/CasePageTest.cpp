// The case page in the real main window: select, validate, generate and
// back, clicked as the operator clicks.

#include "CasePageHarness.h"

#include "support/QStringPrinter.h"
#include "termination/CaseLoader.h"
#include "termination/ui/MonthsTab.h"
#include "termination/ui/MovementEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using casepage::widget;

namespace {

QString text(const QObject *root, const char *name)
{
    const QString objectName = QString::fromLatin1(name);
    if (auto *combo = root->findChild<QComboBox *>(objectName))
        return combo->currentText();
    auto *edit = widget<QLineEdit>(root, objectName);
    return edit ? edit->displayText() : QString();
}

void type(QObject *root, const char *name, const QString &typed)
{
    const QString objectName = QString::fromLatin1(name);
    QWidget *target = nullptr;
    if (auto *combo = root->findChild<QComboBox *>(objectName))
        target = combo->lineEdit();
    else
        target = widget<QLineEdit>(root, objectName);
    ASSERT_TRUE(target) << name;
    QTest::keyClick(target, Qt::Key_Home);  // a date edit is typed from its start
    QTest::keyClicks(target, typed);
}

void click(QAbstractButton *button)
{
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

QRadioButton *item(QObject *root, const char *group, const QString &caption)
{
    for (QRadioButton *b : widget<QWidget>(root, QString::fromLatin1(group))->findChildren<QRadioButton *>()) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

bool covering(QObject *root, const char *panel)
{
    return widget<QWidget>(root, QString::fromLatin1(panel))->isVisible();
}

QStringList logLines(const termination::ui::CasePage *page)
{
    return page->MLog->toPlainText().split(QLatin1Char('\n'));
}

class CasePageTest : public ::testing::Test {
protected:
    casepage::Harness h;
    termination::ui::CasePage *page = h.page;

    void selectAndLoad(const QString &codfun)
    {
        h.selectEmployee(codfun);
        click(widget<QPushButton>(h.window->PageFunc(), QStringLiteral("JvXPButton2")));
    }

    // The inputs the fixture's first employee still lacks after loading.
    void completeInputs()
    {
        type(page, "CbxTomador", QStringLiteral("SIM"));
        type(page, "i_DTBaseCategoriaProfissional", QStringLiteral("1025"));
        type(page, "eQtdDescansoRemMesAfast", QStringLiteral("4"));
        type(page, "i_DTTerminoContratoPrazoDeterminado", QStringLiteral("31122023"));
    }
};

TEST_F(CasePageTest, RefusedSelectionLeavesTheEmployeePage)
{
    selectAndLoad(QStringLiteral("000030"));
    EXPECT_EQ(h.boxes.errors(), QStringList{QString::fromUtf8(termination::kNoTerminationDate)});
    EXPECT_EQ(h.window->PageControl1()->currentWidget(), h.window->PageFunc());

    h.boxes.clear();
    selectAndLoad(QStringLiteral("000040"));
    EXPECT_EQ(h.boxes.errors(), QStringList{QString::fromUtf8(termination::kNoUnionCode)});
    EXPECT_EQ(h.window->PageControl1()->currentWidget(), h.window->PageFunc());
}

TEST_F(CasePageTest, SelectValidateGenerateAndBack)
{
    selectAndLoad(QStringLiteral("010036"));
    ASSERT_TRUE(h.boxes.shown().isEmpty()) << h.boxes.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(h.window->PageControl1()->currentWidget(), h.window->PageArq());
    EXPECT_FALSE(h.window->PageControl1()->isTabVisible(0));
    EXPECT_EQ(page->PageControl2->currentWidget(), page->Page0DadosIniciais);
    EXPECT_FALSE(page->Btn_Gerar->isEnabled());
    EXPECT_TRUE(page->Btn_Validar->isEnabled());
    EXPECT_EQ(page->LStatus->text(), QString());

    // What the loading put in the controls.
    EXPECT_EQ(text(page, "DbeNomeFuncionario"), QStringLiteral("ANA DAS FLORES"));
    EXPECT_EQ(text(page, "edEnderecoFuncionario"), QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(text(page, "edNumeroFuncionario"), QStringLiteral("123"));
    EXPECT_EQ(text(page, "i_TPCausaAfastamento"), QStringLiteral("SJ2 - Despedida sem justa causa, pelo empregador"));
    EXPECT_EQ(text(page, "i_DTAvisoPrevio"), QStringLiteral("14/06/2023"));
    EXPECT_EQ(text(page, "i_DTQuitacaoRescisao"), QStringLiteral("  /  /    "));
    EXPECT_EQ(text(page, "eSalarioLiqMesAnteriorResc"), QStringLiteral("3.000,00"));
    EXPECT_EQ(text(page, "DbeNomeSindicato"), QStringLiteral("SIND COMERCIO"));
    EXPECT_EQ(text(page, "DBEdit12"), QStringLiteral("TOMADOR B"));
    EXPECT_EQ(page->caseInputs().text(QStringLiteral("eArqXml")),
              termination::defaultXmlFileName(h.programFolder(), QStringLiteral("010036")));
    EXPECT_EQ(page->months->DBGrid5->model()->rowCount(), 24);
    EXPECT_TRUE(covering(page, "PCobreOpcoes13salarioConvencionado"));
    EXPECT_TRUE(covering(page, "PCobreOpcoesFeriasConvencionado"));
    EXPECT_TRUE(covering(page, "PCobreOpcoesAvisoPrevioConvencionado"));

    // The covering panels follow their controls.
    click(item(page, "i_TPCalculoMediasVariaveisDecimoTerceiro", QStringLiteral("2. Convencionado")));
    EXPECT_FALSE(covering(page, "PCobreOpcoes13salarioConvencionado"));
    EXPECT_TRUE(widget<QWidget>(page, QStringLiteral("i_NRDecimoTerceiroUltimosMesesQuantidade"))->isVisible());
    EXPECT_TRUE(covering(page, "PCobreOpcoesFeriasConvencionado"));
    click(item(page, "i_TPCalculoMediasVariaveisDecimoTerceiro", QStringLiteral("1. CLT")));
    EXPECT_TRUE(covering(page, "PCobreOpcoes13salarioConvencionado"));
    EXPECT_FALSE(widget<QWidget>(page, QStringLiteral("i_NRDecimoTerceiroUltimosMesesQuantidade"))->isVisible());

    // A first validation lists what is missing and keeps generation off.
    click(page->Btn_Validar);
    const QStringList first = logLines(page);
    ASSERT_GE(first.size(), 5);
    EXPECT_EQ(first[0], QStringLiteral("Iniciando geração de arquivo para Homolognet..."));
    EXPECT_EQ(first[2], QStringLiteral("Selecionou Funcionario : 010036 - ANA DAS FLORES"));
    EXPECT_TRUE(first.contains(QStringLiteral("Selecione Tomador com SIM ou NÂO... Guia 1")));
    EXPECT_EQ(page->ErrosValidacao, 1);
    EXPECT_FALSE(page->Btn_Gerar->isEnabled());
    EXPECT_EQ(page->LStatus->text(), QStringLiteral("..."));

    page->PageControl2->setCurrentIndex(1);
    EXPECT_TRUE(covering(page, "PCobreOpcoesTomadorGuia1"));
    page->PageControl2->setCurrentIndex(3);
    completeInputs();
    page->PageControl2->setCurrentIndex(1);
    EXPECT_FALSE(covering(page, "PCobreOpcoesTomadorGuia1"));
    EXPECT_EQ(text(page, "i_NRCnpjCeiTomadorObra"), QStringLiteral("22222222000122"));

    click(page->Btn_Validar);
    EXPECT_EQ(logLines(page).size(), 3) << page->MLog->toPlainText().toStdString();
    EXPECT_EQ(page->ErrosValidacao, 0);
    EXPECT_TRUE(page->Btn_Gerar->isEnabled());

    // Tab 7 shows the entries of the last month when it is shown.
    page->PageControl2->setCurrentWidget(page->TabSheet7);
    EXPECT_EQ(page->caseTables().JvDadosFinaceiros.currentRow(), 23);
    EXPECT_EQ(page->months->DBEdit15->text(),
              page->caseTables().JvDadosFinaceiros.valueAt(23, QStringLiteral("MesAno")));
    EXPECT_GT(page->months->DBGrid6->model()->rowCount(), 0);
    EXPECT_TRUE(h.boxes.shown().isEmpty()) << h.boxes.errors().join(QLatin1Char('\n')).toStdString();

    click(page->Btn_Gerar);
    const QString file = termination::defaultXmlFileName(h.programFolder(), QStringLiteral("010036"));
    ASSERT_TRUE(h.boxes.errors().isEmpty()) << h.boxes.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(h.boxes.informations(), QStringList{QStringLiteral("Arquivo gerado com sucesso...\r\r") + file});
    EXPECT_EQ(page->LStatus->text(), QStringLiteral("Arquivo gerado com sucesso : ") + file);
    EXPECT_EQ(page->JVP1->maximum(), 11);
    EXPECT_EQ(page->JVP1->value(), 11);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readLine().startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n"));

    // Generation ends with the back action: employee page, four tables emptied.
    EXPECT_EQ(h.window->PageControl1()->currentWidget(), h.window->PageFunc());
    EXPECT_FALSE(h.window->PageControl1()->isTabVisible(1));
    EXPECT_TRUE(page->caseTables().JVFerias.isEmpty());
    EXPECT_TRUE(page->caseTables().JvDadosFinaceiros.isEmpty());
    EXPECT_EQ(page->caseTables().JvTipoMov.rowCount(), 42);
}

TEST_F(CasePageTest, ExistingFileIsReplacedOnlyOnYes)
{
    const QString file = termination::defaultXmlFileName(h.programFolder(), QStringLiteral("010036"));
    QDir().mkpath(QFileInfo(file).path());
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    selectAndLoad(QStringLiteral("010036"));
    page->PageControl2->setCurrentIndex(3);
    completeInputs();
    click(page->Btn_Validar);
    ASSERT_TRUE(page->Btn_Gerar->isEnabled()) << page->MLog->toPlainText().toStdString();

    h.boxes.answerQuestions({false});
    click(page->Btn_Gerar);
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(h.boxes.shown()[0].text, QStringLiteral("O arquivo já existe, deseja recriar?"));
    EXPECT_EQ(h.window->PageControl1()->currentWidget(), h.window->PageArq());
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    kept.close();

    h.boxes.clear();
    h.boxes.answerQuestions({true});
    click(page->Btn_Gerar);
    EXPECT_EQ(h.boxes.informations().size(), 1);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().startsWith("<?xml"));
}

TEST_F(CasePageTest, FailuresAreShownWithTheirOwnText)
{
    // A date that is no date passes the validation and stops the writing.
    selectAndLoad(QStringLiteral("010036"));
    page->PageControl2->setCurrentIndex(3);
    completeInputs();
    auto *notice = widget<QLineEdit>(page, QStringLiteral("i_DTAvisoPrevio"));
    notice->clear();
    type(page, "i_DTAvisoPrevio", QStringLiteral("31022023"));
    click(page->Btn_Validar);
    ASSERT_TRUE(page->Btn_Gerar->isEnabled()) << page->MLog->toPlainText().toStdString();
    click(page->Btn_Gerar);
    ASSERT_EQ(h.boxes.errors().size(), 1);
    EXPECT_TRUE(h.boxes.errors()[0].contains(QStringLiteral("31/02/2023"))) << h.boxes.errors()[0].toStdString();
    EXPECT_TRUE(h.boxes.informations().isEmpty());
    EXPECT_FALSE(page->LStatus->text().startsWith(QStringLiteral("Arquivo gerado com sucesso")));
    EXPECT_FALSE(QFile::exists(termination::defaultXmlFileName(h.programFolder(), QStringLiteral("010036"))));
    EXPECT_EQ(h.window->PageControl1()->currentWidget(), h.window->PageArq());

    // A table missing from the company folder: the two reported readings go
    // on, the next one stops the loading with the engine's message.
    click(page->Btn_voltar);
    h.boxes.clear();
    for (const QString &name : QDir(h.base.path()).entryList({QStringLiteral("OCORRENC.*")}))
        ASSERT_TRUE(QFile::remove(h.base.filePath(name)));
    selectAndLoad(QStringLiteral("010036"));
    const QStringList errors = h.boxes.errors();
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Erro ao obter dados de férias do funcionário selecionado!\n")));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("Erro ao obter dados de 13º do funcionário selecionado!\n")));
    EXPECT_TRUE(errors[2].contains(QStringLiteral("ocorrenc"), Qt::CaseInsensitive)) << errors[2].toStdString();
    EXPECT_FALSE(page->Btn_Gerar->isEnabled());
}

TEST_F(CasePageTest, BackEmptiesTheCaseTablesButNotOtherDiscounts)
{
    selectAndLoad(QStringLiteral("010036"));
    ASSERT_FALSE(page->caseTables().JvOutrosDescontos.isEmpty());
    ASSERT_FALSE(page->caseTables().Jv13SalariosPagos.isEmpty());
    click(page->Btn_voltar);
    EXPECT_EQ(h.window->PageControl1()->currentWidget(), h.window->PageFunc());
    EXPECT_TRUE(page->caseTables().JVFerias.isEmpty());
    EXPECT_TRUE(page->caseTables().Jv13SalariosPagos.isEmpty());
    EXPECT_TRUE(page->caseTables().JvMovTrabalhador.isEmpty());
    EXPECT_TRUE(page->caseTables().JvDadosFinaceiros.isEmpty());
    EXPECT_FALSE(page->caseTables().JvOutrosDescontos.isEmpty());
    EXPECT_EQ(page->DBGrid3->model()->rowCount(), 0);
}

TEST_F(CasePageTest, NextLoadingKeepsTheKeptInputsAndResetsTheOthers)
{
    selectAndLoad(QStringLiteral("010036"));
    page->PageControl2->setCurrentIndex(8);
    type(page, "i_VLAdiantamentoSalarial", QStringLiteral("150,5"));
    page->PageControl2->setCurrentIndex(3);
    type(page, "i_DTBaseCategoriaProfissional", QStringLiteral("1025"));
    page->PageControl2->setCurrentIndex(1);
    click(item(page, "i_TPInscricao", QStringLiteral("2. Cei")));
    click(page->Btn_voltar);

    selectAndLoad(QStringLiteral("000020"));
    ASSERT_TRUE(h.boxes.errors().isEmpty()) << h.boxes.errors().join(QLatin1Char('\n')).toStdString();
    const termination::CaseInputs inputs = page->caseInputs();
    EXPECT_EQ(inputs.text(QStringLiteral("i_VLAdiantamentoSalarial")), QStringLiteral("150,5"));
    EXPECT_EQ(inputs.itemIndex(QStringLiteral("i_TPInscricao")), 1);
    EXPECT_EQ(inputs.text(QStringLiteral("i_DTBaseCategoriaProfissional")), QString());
    EXPECT_EQ(text(page, "DbeNomeFuncionario"), QStringLiteral("BRUNO"));
    EXPECT_EQ(text(page, "edEnderecoFuncionario"), QStringLiteral("AV. B, 10, APTO 3"));
    EXPECT_EQ(text(page, "edNumeroFuncionario"), QString());
    EXPECT_EQ(text(page, "i_TPCausaAfastamento"), QString());
    EXPECT_EQ(text(page, "i_DTAvisoPrevio"), QStringLiteral("  /  /    "));
    EXPECT_EQ(page->MLog->toPlainText(), QString());
}

TEST_F(CasePageTest, GridsAndTablesShareTheCurrentRow)
{
    selectAndLoad(QStringLiteral("010036"));
    const QVector<QPair<QTableView *, core::MemTable *>> grids = {
        {page->DBGrid2, &page->caseTables().JVFerias},
        {page->DBGrid3, &page->caseTables().Jv13SalariosPagos},
        {page->DBGrid7, &page->caseTables().JvOutrosDescontos},
        {page->months->DBGrid5, &page->caseTables().JvDadosFinaceiros},
    };
    for (const auto &[grid, table] : grids) {
        SCOPED_TRACE(grid->objectName().toStdString());
        ASSERT_GE(table->rowCount(), 2);
        EXPECT_EQ(grid->currentIndex().row(), table->currentRow());
    }

    // "- Excluir" takes the row the operator sees chosen.
    page->PageControl2->setCurrentIndex(4);
    core::MemTable &ferias = page->caseTables().JVFerias;
    const QDate secondStart = ferias.valueAt(1, QStringLiteral("DataInicioPerAquis")).toDate();
    const int before = ferias.rowCount();
    QTableView *grid = page->DBGrid2;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(ferias.currentRow(), 1);
    click(widget<QPushButton>(page, QStringLiteral("NavFeriasDelete")));
    ASSERT_EQ(ferias.rowCount(), before - 1);
    for (int row = 0; row < ferias.rowCount(); ++row)
        EXPECT_NE(ferias.valueAt(row, QStringLiteral("DataInicioPerAquis")).toDate(), secondStart);

    // Inserting puts the new row before the chosen one, and the grid shows it chosen.
    click(widget<QPushButton>(page, QStringLiteral("NavFeriasInsert")));
    EXPECT_EQ(ferias.currentRow(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(ferias.isNull(QStringLiteral("DataInicioPerAquis")));
    EXPECT_TRUE(h.boxes.errors().isEmpty()) << h.boxes.errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CasePageTest, MovementEditorInsertsPostsCancelsAndDeletes)
{
    selectAndLoad(QStringLiteral("010036"));
    page->PageControl2->setCurrentIndex(6);
    termination::ui::MovementEditor *editor = page->movements;
    core::MemTable &mov = page->caseTables().JvMovTrabalhador;
    auto *insert = widget<QPushButton>(page, QStringLiteral("DBNavigator1Insert"));
    auto *post = widget<QPushButton>(page, QStringLiteral("DBNavigator1Post"));
    auto *cancel = widget<QPushButton>(page, QStringLiteral("DBNavigator1Cancel"));
    auto *remove = widget<QPushButton>(page, QStringLiteral("DBNavigator1Delete"));

    click(insert);
    const int p1 = editor->DblMotivoMov->findData(QStringLiteral("P1 "));
    ASSERT_GE(p1, 0);
    editor->DblMotivoMov->setCurrentIndex(p1);
    emit editor->DblMotivoMov->activated(p1);
    QTest::keyClicks(editor->DBEdit14, QStringLiteral("02/03/2023"));
    EXPECT_EQ(editor->DBEdit13->text(), QStringLiteral("P1 "));
    click(post);
    ASSERT_EQ(mov.rowCount(), 1);
    EXPECT_EQ(mov.text(QStringLiteral("Motivo")), QStringLiteral("P1 "));
    EXPECT_EQ(mov.text(QStringLiteral("DataMov")), QStringLiteral("02/03/2023"));
    EXPECT_EQ(mov.text(QStringLiteral("DescMotivo")),
              QStringLiteral("Afastamento temporário por motivo de doença, por período superior a 15 dias."));
    EXPECT_EQ(page->movements->DBGrid4->model()->rowCount(), 1);

    // A second movement goes before the current one; cancelling drops it.
    click(insert);
    QTest::keyClicks(editor->DBEdit13, QStringLiteral("Z7"));
    EXPECT_EQ(mov.rowCount(), 2);
    click(cancel);
    EXPECT_EQ(mov.rowCount(), 1);
    EXPECT_EQ(editor->DBEdit13->text(), QStringLiteral("P1 "));

    click(remove);
    EXPECT_TRUE(mov.isEmpty());
    EXPECT_EQ(editor->DBEdit13->text(), QString());
    EXPECT_TRUE(h.boxes.errors().isEmpty()) << h.boxes.errors().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CasePageTest, NumberEditsRefuseWhatTheFileCouldNotTake)
{
    selectAndLoad(QStringLiteral("010036"));
    page->PageControl2->setCurrentIndex(8);
    type(page, "i_NRFaltas", QStringLiteral("1,2,3"));
    EXPECT_EQ(text(page, "i_NRFaltas"), QStringLiteral("1,23"));
    type(page, "i_VLValeTransporte", QStringLiteral("99999999999999999999"));
    EXPECT_EQ(page->caseInputs().text(QStringLiteral("i_VLValeTransporte")), QStringLiteral("99999999999999"));
    type(page, "i_VLReembolsoVT", QStringLiteral("1e3"));
    EXPECT_EQ(page->caseInputs().text(QStringLiteral("i_VLReembolsoVT")), QStringLiteral("13"));

    // A text that typing could still have completed is refused by the
    // buttons, naming its control, on its tab.
    auto *faltas = widget<QLineEdit>(page, QStringLiteral("i_NRFaltas"));
    faltas->clear();
    type(page, "i_NRFaltas", QStringLiteral("-"));
    page->PageControl2->setCurrentIndex(0);
    page->MLog->clear();
    click(page->Btn_Validar);
    EXPECT_EQ(h.boxes.errors(),
              QStringList{QStringLiteral("Número inválido para i_NRFaltas: \"-\" (use, por exemplo, 12,5).")});
    EXPECT_EQ(page->PageControl2->currentIndex(), 8);
    EXPECT_EQ(page->window()->focusWidget(), faltas);
    EXPECT_TRUE(page->MLog->toPlainText().isEmpty());
    EXPECT_FALSE(page->Btn_Gerar->isEnabled());

    h.boxes.clear();
    faltas->clear();
    type(page, "i_NRFaltas", QStringLiteral("2"));
    click(page->Btn_Validar);
    EXPECT_TRUE(h.boxes.errors().isEmpty()) << h.boxes.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(page->MLog->toPlainText().isEmpty());
}

TEST_F(CasePageTest, MovementCodeTypedWithoutItsBlanksFindsTheKind)
{
    selectAndLoad(QStringLiteral("010036"));
    page->PageControl2->setCurrentIndex(6);
    termination::ui::MovementEditor *editor = page->movements;
    core::MemTable &mov = page->caseTables().JvMovTrabalhador;

    click(widget<QPushButton>(page, QStringLiteral("DBNavigator1Insert")));
    QTest::keyClicks(editor->DBEdit13, QStringLiteral("P1"));
    EXPECT_EQ(editor->DBEdit13->text(), QStringLiteral("P1"));
    EXPECT_EQ(mov.text(QStringLiteral("Motivo")), QStringLiteral("P1 "));
    EXPECT_EQ(editor->DblMotivoMov->currentData().toString(), QStringLiteral("P1 "));
    QTest::keyClicks(editor->DBEdit14, QStringLiteral("02/03/2023"));
    click(widget<QPushButton>(page, QStringLiteral("DBNavigator1Post")));
    EXPECT_EQ(mov.text(QStringLiteral("Motivo")), QStringLiteral("P1 "));
    EXPECT_EQ(mov.text(QStringLiteral("DescMotivo")),
              QStringLiteral("Afastamento temporário por motivo de doença, por período superior a 15 dias."));

    click(widget<QPushButton>(page, QStringLiteral("DBNavigator1Insert")));
    QTest::keyClicks(editor->DBEdit13, QStringLiteral("M"));
    EXPECT_EQ(mov.text(QStringLiteral("Motivo")), QStringLiteral("M  "));
    EXPECT_EQ(editor->DblMotivoMov->currentText(), QStringLiteral("Mudança de regime jurídico."));
    QTest::keyClick(editor->DBEdit13, Qt::Key_Backspace);
    QTest::keyClicks(editor->DBEdit13, QStringLiteral("ZZ"));
    EXPECT_EQ(mov.text(QStringLiteral("Motivo")), QStringLiteral("ZZ"));  // no such kind: kept as typed
    EXPECT_EQ(editor->DblMotivoMov->currentIndex(), -1);
    EXPECT_TRUE(h.boxes.errors().isEmpty()) << h.boxes.errors().join(QLatin1Char('\n')).toStdString();
}

}  // namespace

// Pictures of the loaded case page, one per tab, for a look by eye:
// QUIRAVO_CASEPAGE_SNAPSHOTS=<folder>.
TEST_F(CasePageTest, Snapshots)
{
    const QString folder = qEnvironmentVariable("QUIRAVO_CASEPAGE_SNAPSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUIRAVO_CASEPAGE_SNAPSHOTS not set";
    selectAndLoad(QStringLiteral("010036"));
    click(item(page, "i_TPCalculoMediasVariaveisFerias", QStringLiteral("2. Convencionado")));
    page->PageControl2->setCurrentIndex(1);
    type(page, "CbxTomador", QStringLiteral("SIM"));
    click(page->Btn_Validar);
    QDir().mkpath(folder);
    for (int tab = 0; tab < page->PageControl2->count(); ++tab) {
        page->PageControl2->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_TRUE(h.window->grab().save(QStringLiteral("%1/tab%2.png").arg(folder).arg(tab)));
    }
    h.window->resize(1024, 700);
    page->PageControl2->setCurrentIndex(3);
    QApplication::processEvents();
    EXPECT_TRUE(h.window->grab().save(folder + QStringLiteral("/tab3-small.png")));
    h.window->showEmployeePage();
    QApplication::processEvents();
    EXPECT_TRUE(h.window->grab().save(folder + QStringLiteral("/employees.png")));
}
