// The DIRF window on a small base, offscreen, over a test double of the
// host: the year prompt, the default file, the list, the inputs' handlers,
// the collection, the check panel and the file.
#include "DirfFixture.h"

#include "dirf/Collection.h"
#include "dirf/DirfFile.h"
#include "dirf/IncomeStatement.h"
#include "dirf/ui/RecipientPanel.h"
#include "dirf/ui/uGeraDirf.h"

#include "core/Messages.h"
#include "report/Document.h"
#include "report/ui/ReportPreview.h"
#include "shell/BaseSelection.h"
#include "shell/Session.h"
#include "shell/host/WindowHost.h"
#include "support/ModelCheck.h"
#include "support/QStringPrinter.h"
#include "support/TestHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using dirf::ui::TfoGeraDirf;

const QString kCgc = QStringLiteral("12345678000195");

class DirfWindow : public dirffixture::BaseTest {
protected:
    void SetUp() override
    {
        dirffixture::BaseTest::SetUp();
        QDir().mkpath(dir.path() + "/C");
        ASSERT_TRUE(host.openBase(folder, QString::fromUtf8("CONFECÇÕES AURORA")));
        window = std::make_unique<TfoGeraDirf>(host, &main);
        testers = watchModels(*window);
    }

    // The demo's drive C: inside the test folder, the program beside it.
    shell::Settings installation() const
    {
        shell::Settings settings;
        settings.programFolder = dir.path();
        settings.drives.map(QLatin1Char('C'), dir.path() + "/C");
        return settings;
    }

    bool open(const QStringList &answers = {"2023"})
    {
        boxes.answerInputs(answers);
        return window->FormShow();
    }

    TestHost host{installation()};
    core::ScriptedMessages &boxes = host.boxes;
    QWidget &main = host.main;
    std::unique_ptr<TfoGeraDirf> window;
    ModelTesters testers;
};

TEST_F(DirfWindow, OpensWithTheYearTheListAndTheDefaultFile)
{
    EXPECT_EQ(window->windowTitle(), "Lumera - Gerar Dirf");
    ASSERT_TRUE(open());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].kind, core::ScriptedMessages::Shown::Input);
    EXPECT_EQ(window->eAnoBase->text(), "2023");
    EXPECT_FALSE(window->eAnoBase->isEnabled());
    EXPECT_EQ(window->eArq->text(), dirf::openingFileName(kCgc, 2023));
    EXPECT_TRUE(window->eArq->text().contains("\\Dirf2024\\"));
    EXPECT_EQ(window->eAnoReferencia->text(), "2024");
    EXPECT_EQ(window->eIdentificadorEstrutura->text(), "B3VH8RQ");

    // One row per CPF, ascending; the grid shows Enviar as a ticked box.
    ASSERT_EQ(window->JvFuncionarios().rowCount(), 3);
    QAbstractItemModel *grid = window->Dbg_foGeraDirf->model();
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->data(grid->index(0, 3)).toString(), "01234567890");
    EXPECT_EQ(grid->data(grid->index(2, 1)).toString(), "000020");
    EXPECT_EQ(grid->data(grid->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(grid->setData(grid->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(window->JvFuncionarios().valueAt(1, "Enviar").toBool());
    EXPECT_FALSE(grid->flags(grid->index(1, 2)) & Qt::ItemIsEditable);

    window->JvXPButton2->click();
    EXPECT_TRUE(window->JvFuncionarios().valueAt(1, "Enviar").toBool());
    window->JvXPButton3->click();
    EXPECT_FALSE(window->JvFuncionarios().valueAt(0, "Enviar").toBool());
    window->SelecionarTodos1Click();
    EXPECT_TRUE(window->JvFuncionarios().valueAt(2, "Enviar").toBool());
}

TEST_F(DirfWindow, YearPrompt)
{
    // Emptied once: the message and the second prompt, without the comma.
    ASSERT_TRUE(open({"", "2022"}));
    EXPECT_EQ(boxes.errors(), QStringList{"Não informou ano base."});
    EXPECT_EQ(window->eAnoBase->text(), "2022");
    EXPECT_EQ(window->eAnoReferencia->text(), "2023");
    EXPECT_EQ(window->eIdentificadorEstrutura->text(), "ARNZRXP");
    EXPECT_EQ(window->JvFuncionarios().rowCount(), 4);

    // Cancelled: the proposed year.
    window = std::make_unique<TfoGeraDirf>(host, &main);
    boxes.clear();
    EXPECT_TRUE(open({QString()}));
    EXPECT_EQ(window->eAnoBase->text(), "2023");

    // Emptied twice: the window closes with nothing listed.
    window = std::make_unique<TfoGeraDirf>(host, &main);
    EXPECT_FALSE(open({"", ""}));
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(window->JvFuncionarios().rowCount(), 0);

    // No whole number: refused with a message.
    window = std::make_unique<TfoGeraDirf>(host, &main);
    boxes.clear();
    EXPECT_FALSE(open({"20x3"}));
    EXPECT_EQ(boxes.errors(), QStringList{dirf::notAYearMessage("20x3")});
    EXPECT_EQ(window->JvFuncionarios().rowCount(), 0);
}

TEST_F(DirfWindow, ChangingAYearEditRenamesTheFile)
{
    ASSERT_TRUE(open());
    window->eAnoReferencia->clear();
    QTest::keyClicks(window->eAnoReferencia, "2025");
    EXPECT_EQ(window->eArq->text(), dirf::changedFileName(kCgc, 2023));
    EXPECT_TRUE(window->eArq->text().contains("\\Dirf2023\\"));
    EXPECT_EQ(window->eIdentificadorEstrutura->text(), "R6GP3ZA");
    // An identifier typed by the operator stays.
    window->eIdentificadorEstrutura->setText("XYZ1234");
    QTest::keyClicks(window->eftMesFiltroTeste, "05");
    EXPECT_EQ(window->eIdentificadorEstrutura->text(), "XYZ1234");
}

TEST_F(DirfWindow, InputsShownAndHiddenByTheirBoxes)
{
    ASSERT_TRUE(open());
    EXPECT_TRUE(window->eNumReciboRetifica->isHidden());
    window->chkRetificadora->click();
    EXPECT_FALSE(window->eNumReciboRetifica->isHidden());
    window->eNumReciboRetifica->setText("123");
    window->chkRetificadora->click();
    EXPECT_TRUE(window->eNumReciboRetifica->isHidden());
    EXPECT_EQ(window->eNumReciboRetifica->text(), "Informe o recibo a retificar...");

    EXPECT_TRUE(window->eResp_DataSitEspecial->isHidden());
    window->chkResp_SitEspecial->click();
    EXPECT_FALSE(window->eResp_DataSitEspecial->isHidden());
    EXPECT_FALSE(window->LDataSitEspecial->isHidden());
    EXPECT_EQ(window->inputs().eResp_DataSitEspecial, "  /  /    ");

    boxes.clear();
    boxes.answerInputs({"123456"});
    window->chkDeclarantePlanoPrivSaudeAsstSaude->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Codigo");
    EXPECT_EQ(window->nCodAMS_PSE(), "123456");
    window->chkDeclarantePlanoPrivSaudeAsstSaude->click();
    EXPECT_EQ(window->nCodAMS_PSE(), "");
    window->chkDeclarantePlanoPrivSaudeAsstSaude->click();  // asked again, nothing proposed
    EXPECT_EQ(window->nCodAMS_PSE(), "");
}

TEST_F(DirfWindow, CollectsChecksAndWritesTheFile)
{
    ASSERT_TRUE(open());
    EXPECT_FALSE(window->BotaoGerarArquivo->isEnabled());
    boxes.clear();
    window->BotaoObterDados->click();
    EXPECT_EQ(window->TmpValoresExportar().rowCount(), 39);
    EXPECT_EQ(boxes.informations(), QStringList{dirf::collectedMessage()});
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors()[0].contains("mês \"00\"")) << boxes.errors()[0].toStdString();
    EXPECT_TRUE(window->BotaoGerarArquivo->isEnabled());
    EXPECT_TRUE(window->Pb2->isHidden());

    // The check panel of the second employee, twice: the same totals.
    for (int i = 0; i < 2; ++i) {
        window->JvFuncionarios().setCurrentRow(1);
        window->Dbg_foGeraDirfDblClick();
        EXPECT_FALSE(window->PConfereValoresFunc->isHidden());
        EXPECT_TRUE(window->GroupFuncionarios->isHidden());
        EXPECT_TRUE(window->ButtonRow->isHidden());
        EXPECT_EQ(window->DbgConfere->model()->rowCount(), 13);
        EXPECT_EQ(window->LView_RendTrib->text(), "9.044,50");
        EXPECT_EQ(window->LView_PrevOfic->text(), "1.455,50");
        EXPECT_EQ(window->LView_ImpRet->text(), "120,25");
        EXPECT_EQ(window->LView_PSE->text(), "0,00");
        window->JvXPButton1->click();
    }
    EXPECT_TRUE(window->PConfereValoresFunc->isHidden());
    EXPECT_FALSE(window->GroupFuncionarios->isHidden());
    EXPECT_EQ(window->DbgConfere->model()->rowCount(), 39);

    // The checks speak first.
    boxes.clear();
    window->BotaoGerarArquivo->click();
    EXPECT_EQ(boxes.errors(), QStringList{"Selecione o responsavel pela declaração..."});

    window->DblResponsavel->setCurrentText("Helena Prado");
    window->eCpfDeclarante->setText("98765432100");
    window->CbxNaturezaDeclarante->setCurrentIndex(0);
    boxes.clear();
    window->BotaoGerarArquivo->click();
    const QString written = dir.path() + "/C/Lumera/Dirf2024/" + kCgc + "/2023/" + kCgc
        + "-DIRF-2024-2023-ORIGI-NORMAL.TXT";
    ASSERT_EQ(boxes.informations(), QStringList{dirf::successMessage(written)})
        << boxes.errors().join("\n").toStdString();
    EXPECT_FALSE(window->BotaoGerarArquivo->isEnabled());
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("RESPO|11144477735|Helena Prado|51|"));
    // Below the minimum with tax withheld: in; below it without tax: out.
    EXPECT_TRUE(bytes.contains("BPFDEC|11144477735|Alice Andrade||N|N|\r\n"));
    EXPECT_FALSE(bytes.contains("22255588846"));
}

// "Informes de Rendimentos" after "Obter dados": the selected people with
// values, from the collected values as the operator left them, on the basis
// of the collection (the competence basis only when the operator says so).
TEST_F(DirfWindow, IncomeStatementsFromTheCollectedValues)
{
    ASSERT_TRUE(open());
    EXPECT_FALSE(window->BotaoInformes->isEnabled());
    struct Shown {
        report::Document pages;
        QString title;
        QString pdf;
    };
    QVector<Shown> shown;
    window->showStatements = [&shown](const report::Document &pages, const QString &title, const QString &pdf) {
        shown.append({pages, title, pdf});
    };
    window->chkRegimedeCaixa->setChecked(true);
    window->BotaoObterDados->click();
    ASSERT_TRUE(window->BotaoInformes->isEnabled());
    // A value typed in the check panel is what the statement prints.
    core::MemTable &values = window->TmpValoresExportar();
    const int fapi = values.fieldIndex("PrevPrivadaComFapi");
    for (int row = 0; row < values.rowCount(); ++row)
        if (values.valueAt(row, "Cpf") == "11144477735" && values.valueAt(row, "Mes") == "4")
            values.setValueAt(row, fapi, QVariant::fromValue(core::Money::fromInteger(90)));
    window->DblResponsavel->setCurrentText("Helena Prado");
    boxes.clear();
    boxes.answerInputs({"Dúvidas: RH."});
    window->BotaoInformes->click();
    ASSERT_EQ(shown.size(), 1) << boxes.errors().join("\n").toStdString();
    EXPECT_EQ(shown[0].title, "Comprovante de Rendimentos 2023");
    EXPECT_EQ(shown[0].pdf, kCgc + "-INFORMES-2023.pdf");
    ASSERT_EQ(shown[0].pages.pages.size(), 2) << "Fábio has no values";
    const QString alice = shown[0].pages.texts(0).join("\n");
    for (const char *needle : {"Alice Andrade", "90,00", "1.145,50", "regime de caixa", "Dúvidas: RH.", "Helena Prado"})
        EXPECT_TRUE(alice.contains(QString::fromUtf8(needle))) << needle;
    EXPECT_TRUE(boxes.errors().isEmpty());

    // Collected on the competence basis: asked first; No shows nothing.
    window->chkRegimedeCaixa->setChecked(false);
    window->BotaoObterDados->click();
    boxes.clear();
    boxes.answerQuestions({false});
    window->BotaoInformes->click();
    EXPECT_EQ(shown.size(), 1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, dirf::competenceQuestion());
    boxes.answerQuestions({true});
    boxes.answerInputs({""});
    window->BotaoInformes->click();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].pages.texts(0).join("\n").contains(QString::fromUtf8("regime de competência")));

    // Only Fábio selected: nobody with values, said, nothing shown.
    window->JvXPButton3->click();
    window->JvFuncionarios().setValueAt(0, window->JvFuncionarios().fieldIndex("Enviar"), true);
    boxes.clear();
    boxes.answerQuestions({true});
    window->BotaoInformes->click();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(boxes.informations(), QStringList{dirf::noStatementMessage(2023)});

    // A year that has not begun has no statement.
    const int next = QDate::currentDate().year() + 1;
    window->eAnoBase->setText(QString::number(next));
    boxes.clear();
    window->BotaoInformes->click();
    EXPECT_EQ(boxes.errors(), QStringList{dirf::statementYearRefusal(next, QDate::currentDate())});
    EXPECT_EQ(shown.size(), 2);
}

// At 1000x760 the list has room for four rows and more, and grows with the
// window; the check panel never pushes the buttons off a 768-pixel screen.
TEST_F(DirfWindow, FitsAScreenOf768Pixels)
{
    ASSERT_TRUE(open());
    window->resize(1000, 760);
    window->show();
    QApplication::processEvents();
    EXPECT_LE(window->minimumSizeHint().height(), 738);  // the title bar takes the rest
    const int rowHeight = window->Dbg_foGeraDirf->verticalHeader()->defaultSectionSize();
    const int shown = window->Dbg_foGeraDirf->viewport()->height();
    EXPECT_GE(shown, 4 * rowHeight);
    EXPECT_EQ(window->LIdentificadorEstrutura->text(), "Identificador estrutura");
    // Idle, the progress bar shows nothing (no "0%").
    EXPECT_FALSE(window->Pb1->isTextVisible());
    window->BotaoObterDados->click();
    EXPECT_FALSE(window->Pb1->isTextVisible());
    EXPECT_EQ(window->Pb1->value(), 0);

    window->resize(1000, 900);
    QApplication::processEvents();
    EXPECT_GT(window->Dbg_foGeraDirf->viewport()->height(), shown + 100);
    window->resize(1000, 760);
    QApplication::processEvents();

    // The check panel names the employee and numbers its rows by month.
    window->JvFuncionarios().setCurrentRow(2);
    window->Dbg_foGeraDirfDblClick();
    QApplication::processEvents();
    EXPECT_EQ(window->height(), 760);
    EXPECT_LE(window->minimumSizeHint().height(), 738);
    EXPECT_LE(window->JvXPButton1->mapTo(window.get(), QPoint(0, window->JvXPButton1->height())).y(), 760);
    EXPECT_EQ(window->LFuncionarioConfere->text(), "Funcionário 000020 - Bruno Barros - CPF 22255588846");
    const QAbstractItemModel *grid = window->DbgConfere->model();
    ASSERT_EQ(grid->rowCount(), 13);
    EXPECT_EQ(grid->headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(grid->headerData(12, Qt::Vertical).toString(), "13");
    window->JvXPButton1->click();
    QApplication::processEvents();
    EXPECT_EQ(window->height(), 760);
}

// Bruno pays alimony: the check panel asks for the recipient, the file
// names them, and the next opening proposes them again.
TEST_F(DirfWindow, AlimonyRecipientFromTheCheckPanel)
{
    ASSERT_TRUE(open());
    window->eTetoMinimo->setText("");
    window->DblResponsavel->setCurrentText("Helena Prado");
    window->eCpfDeclarante->setText("98765432100");
    window->CbxNaturezaDeclarante->setCurrentIndex(0);
    window->BotaoObterDados->click();

    window->JvFuncionarios().setCurrentRow(1);  // Alice: no alimony, no recipient box
    window->Dbg_foGeraDirfDblClick();
    EXPECT_TRUE(window->PAlimentando->isHidden());
    window->JvXPButton1->click();

    boxes.clear();
    window->BotaoGerarArquivo->click();
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors()[0].startsWith("O funcionário Bruno Barros (CPF 22255588846) tem pensão alimentícia"))
        << boxes.errors()[0].toStdString();
    const QString written = dir.path() + "/C/Lumera/Dirf2024/" + kCgc + "/2023/" + kCgc
        + "-DIRF-2024-2023-ORIGI-NORMAL.TXT";
    EXPECT_FALSE(QFile::exists(written));

    window->JvFuncionarios().setCurrentRow(2);
    window->Dbg_foGeraDirfDblClick();
    ASSERT_FALSE(window->PAlimentando->isHidden());
    QTest::keyClicks(window->PAlimentando->eCpfAlimentando, "52998224725");
    window->PAlimentando->eNascimentoAlimentando->setText("21/12/2010");
    window->PAlimentando->eNomeAlimentando->setText(QString::fromUtf8("Lúcia Barros"));
    window->PAlimentando->CbxRelacaoAlimentando->setCurrentIndex(1);
    window->JvXPButton1->click();

    boxes.clear();
    window->BotaoGerarArquivo->click();
    ASSERT_EQ(boxes.informations(), QStringList{dirf::successMessage(written)})
        << boxes.errors().join("\n").toStdString();
    EXPECT_EQ(window->LStatus->text(), "Arquivo gravado em " + QDir::toNativeSeparators(written));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("BPFDEC|22255588846|Bruno Barros||S|N|\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nINFPA|52998224725|20101221|L\xFA"
                               "cia Barros|04|\r\nRTPA|"));
    EXPECT_TRUE(QFile::exists(folder + "/quiravo-dirf.json"));

    // Another opening: the recipient is proposed.
    TfoGeraDirf again(host, &main);
    boxes.answerInputs({"2023"});
    ASSERT_TRUE(again.FormShow());
    again.BotaoObterDados->click();
    again.JvFuncionarios().setCurrentRow(2);
    again.Dbg_foGeraDirfDblClick();
    EXPECT_EQ(again.PAlimentando->eCpfAlimentando->text(), "52998224725");
    EXPECT_EQ(again.PAlimentando->CbxRelacaoAlimentando->currentText().left(2), "04");
}

// The health plan's operator is typed beside its box and goes to OPSE.
TEST_F(DirfWindow, HealthPlanOperatorBesideItsBox)
{
    ASSERT_TRUE(open());
    EXPECT_TRUE(window->POperadoraPSE->isHidden());
    boxes.answerInputs({"343889"});
    window->chkDeclarantePlanoPrivSaudeAsstSaude->click();
    EXPECT_FALSE(window->POperadoraPSE->isHidden());
    EXPECT_EQ(window->eAnsPSE->text(), "343889");
    window->ePseCnpj->setText("16513178000176");
    window->ePseNome->setText("UNIMED BH");
    const dirf::ThirdParties parties = window->parties();
    EXPECT_EQ(parties.operadora.cnpj, "16513178000176");
    EXPECT_EQ(parties.operadora.nome, "UNIMED BH");
    EXPECT_EQ(parties.operadora.ans, "343889");
    window->ePrevCnpj->setText("11222333000181");
    window->ePrevNome->setText("PREVIDENCIA XYZ");
    EXPECT_EQ(window->parties().previdencia.nome, "PREVIDENCIA XYZ");
}

TEST_F(DirfWindow, NothingSelectedCollectsNothing)
{
    ASSERT_TRUE(open());
    window->JvXPButton3->click();
    boxes.clear();
    window->BotaoObterDados->click();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(window->TmpValoresExportar().rowCount(), 0);
    EXPECT_FALSE(window->BotaoGerarArquivo->isEnabled());
}

}  // namespace

// Pictures of the window for a person to look at (QUIRAVO_DIRF_SNAPSHOTS=folder).
// The check panel's columns are as wide as their headings (they were cut);
// with QUIRAVO_DIRF_SNAPSHOTS set, the window is also saved as pictures for
// a person to look at.
TEST_F(DirfWindow, CheckPanelColumnsShowTheirHeadingsWhole)
{
    ASSERT_TRUE(open());
    window->resize(1000, 760);
    window->show();
    window->BotaoObterDados->click();
    boxes.answerInputs({"343889"});
    window->chkDeclarantePlanoPrivSaudeAsstSaude->click();
    QApplication::processEvents();
    window->JvFuncionarios().setCurrentRow(2);  // with alimony: the recipient box
    window->Dbg_foGeraDirfDblClick();
    QApplication::processEvents();

    auto *grid = window->findChild<QTableView *>(QStringLiteral("DbgConfere"));
    ASSERT_TRUE(grid);
    ASSERT_TRUE(grid->isVisible());
    ASSERT_GT(grid->model()->columnCount(), 0);
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c))
            << grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();

    const QString pictures = qEnvironmentVariable("QUIRAVO_DIRF_SNAPSHOTS");
    if (!pictures.isEmpty()) {
        QDir().mkpath(pictures);
        EXPECT_TRUE(window->grab().save(pictures + "/dirf-check.png"));
    }
}

// The statements as the operator previews them; with QUIRAVO_DIRF_SNAPSHOTS
// set, the preview is saved as a picture for a person to look at.
TEST_F(DirfWindow, StatementsPreviewFromTheCollectedValues)
{
    ASSERT_TRUE(open());
    window->resize(1000, 760);
    window->show();
    window->BotaoObterDados->click();
    QApplication::processEvents();
    report::Document statements;
    window->showStatements = [&statements](const report::Document &pages, const QString &, const QString &) {
        statements = pages;
    };
    boxes.answerQuestions({true});
    boxes.answerInputs({""});
    window->BotaoInformes->click();
    EXPECT_FALSE(statements.isEmpty());
    const QString pictures = qEnvironmentVariable("QUIRAVO_DIRF_SNAPSHOTS");
    if (pictures.isEmpty())
        return;
    std::unique_ptr<QPrintPreviewDialog> preview(
        report::ui::createPreview(window.get(), statements, "Informes", boxes, "informes.pdf"));
    preview->resize(900, 1000);
    preview->show();
    QApplication::processEvents();
    EXPECT_TRUE(preview->grab().save(pictures + "/dirf-statements.png"));
}
