// The TRCT window, offscreen: tabs, bound edits, totals, quantities, preview steps.

#include "trct/TrctDataSet.h"
#include "trct/ui/TrctFieldEdit.h"
#include "trct/ui/uTermoRescContTrabalho.h"

#include "core/Messages.h"
#include "support/QStringPrinter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using core::Money;
using trct::ui::TfoTermoRescContTrabalho;

namespace {

Money money(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Types into a bound edit as the operator does: enter, type, leave.
void typeAndLeave(QLineEdit *edit, const QString &text)
{
    ASSERT_TRUE(edit);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(edit, &in);
    edit->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
}

class TrctWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.startRecord();
        data.setFieldText("11_EmpregadoNome", "José D'Ávila");
        data.setFieldText("22_EmpregadoCausaAfastamento", "SJ2 - Despedida sem justa causa, pelo empregador");
        data.setMoney("50_Rub_SaldoDiasSalLiq", money("1500"));
        data.setMoney("66_Rub_FeriasVencidas", money("300"));
        data.setMoney("112_1_Desc_PrevidenciaSocial", money("300"));
        data.JvTermoRescisao().post();
        window = new TfoTermoRescContTrabalho(data, boxes, "https://ajuda.example.com.br/",
                                              [this](QWidget *, const trct::TrctDataSet &,
                                                     const trct::TrctSummary &summary,
                                                     const trct::PreviewRequest &request) {
                                                  previews.append(request);
                                                  summaryRows = summary.JvVerbasResc_Resumido().rowCount();
                                              });
    }
    void TearDown() override { delete window.data(); }

    trct::TrctDataSet data;
    core::ScriptedMessages boxes;
    QPointer<TfoTermoRescContTrabalho> window;
    QVector<trct::PreviewRequest> previews;
    int summaryRows = 0;
};

}  // namespace

TEST_F(TrctWindow, OpensOnTheFirstTabWithTheReportTabHidden)
{
    EXPECT_EQ(window->windowTitle(), "Lumera - Ver Termo de Rescisão do Contrato de Trabalho :");
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    ASSERT_EQ(window->PageControl1->count(), 4);
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_FALSE(window->PageControl1->isTabVisible(3));
    EXPECT_EQ(window->PageControl1->tabText(2), "Verbas Rescisórias e Deduções :");
    EXPECT_TRUE(window->RgModelo_Normal->isChecked());
    EXPECT_EQ(window->model(), trct::Model::Normal);

    // Every field of the record but the calculated ones and the words has its box.
    int edits = 0;
    for (const core::FieldDef &field : trct::recordFields())
        edits += window->fieldEdit(field.name) != nullptr;
    EXPECT_EQ(edits, int(trct::recordFields().size()) - 4);
    EXPECT_EQ(window->fieldEdit("11_EmpregadoNome")->text(), "José D'Ávila");
    for (const char *shownOnly : {"22_EmpregadoCausaAfastamento", "27_EmpregadoCodAfast", "30_EmpregadoCatTrab",
                                  "DescCategoriaTrab", "DescCodAfastamento"})
        EXPECT_FALSE(window->fieldEdit(shownOnly)->isEnabled()) << shownOnly;
    EXPECT_TRUE(window->fieldEdit("21_EmpregadoTipoContrato")->isEnabled());

    // The quantity inputs, all empty, beside their lines.
    for (const QString &name : trct::OperatorInputs::names()) {
        auto *edit = qobject_cast<QLineEdit *>(window->quantityInput(name));
        ASSERT_TRUE(edit) << qPrintable(name);
        EXPECT_TRUE(window->operatorInputs().text(name).isEmpty()) << qPrintable(name);
    }
    EXPECT_TRUE(qobject_cast<QCheckBox *>(window->quantityInput("chk_50_emHoras")));
    EXPECT_EQ(window->TotalVerbas->text(), "1.800,00");
    EXPECT_EQ(window->helpUrl().toString(), "https://ajuda.example.com.br/Help/Folha/Hlp_foTermoRescContTrabalho.html");
}

TEST_F(TrctWindow, TotalsFollowAnEditWhenTheOperatorLeavesIt)
{
    typeAndLeave(window->fieldEdit("51_Rub_Comissoes"), "100,50");
    // On screen every amount shows one way; the display rules are the printed form's.
    EXPECT_EQ(window->TotalVerbas->text(), "1.900,50");
    EXPECT_EQ(window->ValorLiquido->text(), "1.600,50");
    EXPECT_EQ(window->fieldEdit("51_Rub_Comissoes")->text(), "100,50");

    typeAndLeave(window->fieldEdit("117_Desc_DescContribAssit"), "1.000,00");
    EXPECT_EQ(window->ValorLiquido->text(), "600,50");
    EXPECT_EQ(window->fieldEdit("117_Desc_DescContribAssit")->text(), "1.000,00");

    // A text that is no amount: refused, the stored amount stays.
    typeAndLeave(window->fieldEdit("51_Rub_Comissoes"), "cem");
    ASSERT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().first().contains("51_Rub_Comissoes"));
    EXPECT_EQ(data.money("51_Rub_Comissoes"), money("100.5"));
    EXPECT_EQ(window->fieldEdit("51_Rub_Comissoes")->text(), "100,50");
}

TEST_F(TrctWindow, PreviewStoresTheWordsAsksTheTitleAndBuildsTheLists)
{
    qobject_cast<QLineEdit *>(window->quantityInput("eSaldoDiasLiq"))->setText("14");
    window->setVacationPeriod("01/03/2022", "28/02/2023");
    typeAndLeave(window->fieldEdit("101_Desc_AdiantamentoSalarial"), "2000");
    window->RgModelo_Resumido->setChecked(true);

    boxes.answerInputs({QString()});  // cancelled: the default title
    QTest::mouseClick(window->Btn_VisualizarTRCT, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.first().model, trct::Model::Resumido);
    EXPECT_EQ(previews.first().title, "TERMO DE RESCISÃO DO CONTRATO DE TRABALHO");
    EXPECT_EQ(previews.first().amountInWords, "QUINHENTOS REAIS A DEVER");  // 1800 - 2300
    EXPECT_EQ(data.JvTermoRescisao().text("ValorRescLiquido_Extenso"), "QUINHENTOS REAIS A DEVER");
    EXPECT_EQ(data.JvTermoRescisao().state(), core::MemTable::State::Browse);
    EXPECT_EQ(window->LabelValorExtenso->text(), "QUINHENTOS REAIS A DEVER");
    EXPECT_GT(summaryRows, 0);
    EXPECT_EQ(window->summary().JvVerbasResc_Resumido().valueAt(0, "Rubrica").toString(),
              "50-Saldo de Salário 14/dias (liquido de /faltas e DSR)");
    EXPECT_EQ(window->summary().JvVerbasResc_Resumido().valueAt(1, "Rubrica").toString(),
              "66-Férias Venc Per Aquisitivo 01/03/2022 a 28/02/2023");
    EXPECT_EQ(data.JvTermoRescisao_Deducoes().rowCount(), 15);  // the template lists too

    boxes.answerInputs({""});  // cleared and confirmed: no title
    typeAndLeave(window->fieldEdit("101_Desc_AdiantamentoSalarial"), "");
    QTest::mouseClick(window->Btn_VisualizarTRCT, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews.last().title, "");
    EXPECT_EQ(previews.last().amountInWords, "UM MIL E QUINHENTOS REAIS");
}

TEST_F(TrctWindow, NetZeroIsSpelledZeroReais)
{
    typeAndLeave(window->fieldEdit("101_Desc_AdiantamentoSalarial"), "1500");
    QTest::mouseClick(window->Btn_VisualizarTRCT, Qt::LeftButton);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(previews.first().amountInWords, "ZERO REAIS");
}

// A CNPJ, a CPF or an amount must never lose its last digit on screen: each
// edit shows the widest text its field can hold without scrolling.
TEST_F(TrctWindow, EveryNumberEditShowsItsWidestTextWhole)
{
    window->setWindowState(Qt::WindowNoState);
    window->resize(1600, 900);
    window->show();
    QApplication::processEvents();
    int checked = 0;
    for (const core::FieldDef &field : trct::recordFields()) {
        trct::ui::TrctFieldEdit *edit = window->fieldEdit(field.name);
        if (!edit || (field.type == core::FieldType::Text && !trct::ui::TrctFieldEdit::isNumericField(field.name)))
            continue;
        const QString widest = edit->longestText(field.name);
        const QString before = edit->text();
        edit->setText(widest);
        // With the text too wide the edit scrolls: the cursor at the end then
        // sits less than the text's width right of the cursor at the start.
        // (The edit scrolls when it paints.)
        edit->setCursorPosition(int(widest.size()));
        edit->grab();
        const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        edit->setCursorPosition(0);
        edit->grab();
        const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        EXPECT_GE(end - start, edit->fontMetrics().horizontalAdvance(widest) - 1)
            << qPrintable(field.name) << " " << edit->width() << " px for \"" << qPrintable(widest) << '"';
        edit->setText(before);
        ++checked;
    }
    EXPECT_EQ(checked, 14 + 84 + 1);  // the digit boxes, the lines and box 23
    // Boxes 01, 09 and 18 with real numbers, at the widest digit.
    EXPECT_EQ(window->fieldEdit("01_Empregador_CnpjCei")->longestText("01_Empregador_CnpjCei").size(), 14);
    EXPECT_EQ(window->fieldEdit("18_EmpregadoCpf")->longestText("18_EmpregadoCpf").size(), 11);
}

TEST_F(TrctWindow, PayrollAmountsOfTheOperatorsLinesWaitForAcceptance)
{
    window->setPayrollLeftovers(
        {{"67_Rub_FeriasOutros", "67", money("150")}, {"117_Desc_DescContribAssit", "117", money("35")}},
        {{"002", "Horas Normais", "F", QString(), money("70")},
         {"047", "Dedução por Dependentes 13º", "F", QString(), money("189.59")}});
    QWidget *box = window->proposalBox("67_Rub_FeriasOutros");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(box->findChild<QLabel *>()->text(), "da folha, confirme: 150,00");
    EXPECT_TRUE(window->fieldEdit("67_Rub_FeriasOutros")->text().isEmpty());
    EXPECT_EQ(window->TotalVerbas->text(), "1.800,00");  // not added yet

    QTest::mouseClick(box->findChild<QPushButton *>(), Qt::LeftButton);
    EXPECT_EQ(data.money("67_Rub_FeriasOutros"), money("150"));
    EXPECT_EQ(window->fieldEdit("67_Rub_FeriasOutros")->text(), "150,00");
    EXPECT_EQ(window->TotalVerbas->text(), "1.950,00");
    EXPECT_EQ(box->findChild<QLabel *>()->text(), "da folha, aceito");
    EXPECT_TRUE(data.JvTermoRescisao().isNull("117_Desc_DescContribAssit"));  // each line on its own

    ASSERT_FALSE(window->UnrelatedBox->isHidden());
    ASSERT_EQ(window->UnrelatedTable->rowCount(), 2);
    EXPECT_EQ(window->UnrelatedTable->item(1, 1)->text(), "Dedução por Dependentes 13º");
    EXPECT_EQ(window->UnrelatedTable->item(1, 4)->text(), "189,59");

    // A gathering with nothing left over shows nothing of it.
    window->setPayrollLeftovers({}, {});
    EXPECT_TRUE(window->proposalBox("117_Desc_DescContribAssit")->isHidden());
    EXPECT_TRUE(window->UnrelatedBox->isHidden());
}

TEST_F(TrctWindow, HelpWithoutABrowserGivesTheAddress)
{
    QUrl asked;
    window->setUrlOpener([&asked](const QUrl &url) {
        asked = url;
        return false;
    });
    QTest::mouseClick(window->JvXPButton1, Qt::LeftButton);
    EXPECT_EQ(asked, window->helpUrl());
    ASSERT_EQ(boxes.informations().size(), 1);
    EXPECT_TRUE(boxes.informations().first().contains(
        "https://ajuda.example.com.br/Help/Folha/Hlp_foTermoRescContTrabalho.html"));

    window->setUrlOpener([](const QUrl &) { return true; });
    QTest::mouseClick(window->JvXPButton1, Qt::LeftButton);
    EXPECT_EQ(boxes.informations().size(), 1);
}

TEST_F(TrctWindow, SairCloses)
{
    window->show();
    QTest::mouseClick(window->JvXPButton4, Qt::LeftButton);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());  // destroyed on close
}

TEST_F(TrctWindow, Snapshots)
{
    const QString folder = qEnvironmentVariable("QUIRAVO_TRCT_SNAPSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUIRAVO_TRCT_SNAPSHOTS not set";
    QDir().mkpath(folder);
    window->setWindowState(Qt::WindowNoState);  // a common laptop screen
    window->resize(1366, 768);
    window->setPayrollLeftovers({{"67_Rub_FeriasOutros", "67", money("150")}},
                                {{"002", "Horas Normais", "F", QString(), money("70")}});
    window->show();
    for (int tab = 0; tab < 3; ++tab) {
        window->PageControl1->setCurrentIndex(tab);
        QApplication::processEvents();
        EXPECT_TRUE(window->grab().save(QStringLiteral("%1/trct-tab%2.png").arg(folder).arg(tab)));
    }
    // Tab 3 where the payroll's line 67 waits for the operator.
    window->findChild<QScrollArea *>()->ensureWidgetVisible(window->fieldEdit("67_Rub_FeriasOutros"));
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QStringLiteral("%1/trct-tab2-linha67.png").arg(folder)));
}
