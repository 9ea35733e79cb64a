// Every control of the catalogue is on the case page under its own name,
// with its captions and items, and carries CaseInputs values both ways.

#include "CasePageHarness.h"

#include "support/QStringPrinter.h"
#include "termination/CaseInputs.h"
#include "termination/ui/CaseWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using casepage::widget;
using termination::CaseInputs;
using termination::ControlDef;
using termination::ControlKind;

namespace {

// A value of each control unlike its creation value.
QVariant otherValue(const ControlDef &c)
{
    switch (c.kind) {
    case ControlKind::CheckBox: return true;
    case ControlKind::RadioGroup: return int(c.items.size() - 1);
    case ControlKind::ComboBox: return c.items.isEmpty() ? QStringLiteral("digitado") : c.items.last();
    case ControlKind::DateEdit: return QStringLiteral("25/12/2023");
    case ControlKind::MoneyEdit: return QStringLiteral("1234,5");
    case ControlKind::NumberEdit: return QStringLiteral("12,5");
    case ControlKind::FileNameEdit: return QStringLiteral("/tmp/caso.xml");
    case ControlKind::Edit: return QStringLiteral("texto ") + c.name;
    case ControlKind::DataField: break;
    }
    return {};
}

bool hasLabel(const QWidget *root, const QString &caption)
{
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() == caption)
            return true;
    }
    return false;
}

class CasePageBindingTest : public ::testing::Test {
protected:
    casepage::Harness h;
    termination::ui::CasePage *page = h.page;
};

TEST_F(CasePageBindingTest, EveryControlIsThereWithItsCaptionAndItems)
{
    for (const ControlDef &c : termination::caseControls()) {
        SCOPED_TRACE(c.name.toStdString());
        QWidget *control = widget<QWidget>(page, c.name);
        ASSERT_TRUE(control);
        const QWidget *tab = page->PageControl2->widget(c.tab);
        EXPECT_TRUE(tab->isAncestorOf(control)) << "tab " << c.tab;
        switch (c.kind) {
        case ControlKind::CheckBox:
            ASSERT_TRUE(qobject_cast<QCheckBox *>(control));
            EXPECT_EQ(static_cast<QCheckBox *>(control)->text(), c.caption);
            break;
        case ControlKind::RadioGroup: {
            auto *group = qobject_cast<termination::ui::RadioGroup *>(control);
            ASSERT_TRUE(group);
            EXPECT_EQ(group->caption(), c.caption);
            EXPECT_EQ(group->items(), c.items);
            break;
        }
        case ControlKind::ComboBox: {
            auto *combo = qobject_cast<QComboBox *>(control);
            ASSERT_TRUE(combo);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            EXPECT_EQ(items, c.items);
            EXPECT_TRUE(combo->isEditable());
            EXPECT_TRUE(hasLabel(page, c.caption));
            break;
        }
        default:
            ASSERT_TRUE(qobject_cast<QLineEdit *>(control));
            EXPECT_EQ(static_cast<QLineEdit *>(control)->isReadOnly(), c.kind == ControlKind::DataField);
            EXPECT_TRUE(hasLabel(page, c.caption));
            break;
        }
        if (!c.group.isEmpty()) {
            bool inGroup = false;
            for (const QGroupBox *box : page->findChildren<QGroupBox *>())
                inGroup = inGroup || (box->title() == c.group && box->isAncestorOf(control));
            EXPECT_TRUE(inGroup) << c.group.toStdString();
        }
        EXPECT_EQ(control->toolTip(), c.hint);
    }
    for (const termination::CoveringPanel &panel : termination::coveringPanels()) {
        QWidget *cover = widget<QWidget>(page, panel.name);
        ASSERT_TRUE(cover);
        EXPECT_TRUE(page->PageControl2->widget(panel.tab)->isAncestorOf(cover));
    }
}

TEST_F(CasePageBindingTest, TabsButtonsAndProgressAreaCarryTheirTexts)
{
    ASSERT_EQ(page->PageControl2->count(), 9);
    for (int tab = 0; tab < 9; ++tab)
        EXPECT_EQ(page->PageControl2->tabText(tab), termination::caseTabCaptions()[tab]);
    const QVector<QPair<const char *, const char *>> buttons = {
        {"Btn_Validar", "  Validar"},     {"Btn_Gerar", "Gerar Arquivo"}, {"Btn_VisualizarTRCT", "  Termo Rescisão"},
        {"JvXPButton3", "Abrir Arquivo"}, {"Btn_voltar", "<< Voltar"},    {"JvXPButton4", "   Sair"},
        {"btnRubricasMes", "Ver Dados"},
    };
    for (const auto &[name, caption] : buttons) {
        auto *button = widget<QPushButton>(page, QString::fromLatin1(name));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
    }
    EXPECT_FALSE(page->Btn_Gerar->isEnabled());
    EXPECT_FALSE(page->JvXPButton3->isEnabled());
    EXPECT_EQ(page->LStatus->text(), QStringLiteral("..."));
    EXPECT_TRUE(hasLabel(page, QStringLiteral("Mes / Ano")));
    bool progress = false;
    for (const QGroupBox *box : page->findChildren<QGroupBox *>())
        progress = progress || (box->title() == QStringLiteral("Progresso :") && box->isAncestorOf(page->JVP1));
    EXPECT_TRUE(progress);
}

TEST_F(CasePageBindingTest, InputsRoundTripThroughTheControls)
{
    // A new page shows the creation values.
    EXPECT_EQ(page->caseInputs(), CaseInputs());
    EXPECT_EQ(widget<QLineEdit>(page, QStringLiteral("i_DTAvisoPrevio"))->displayText(), QStringLiteral("  /  /    "));
    EXPECT_EQ(widget<QLineEdit>(page, QStringLiteral("i_NRCodigoSindicalEspCees"))->text(),
              QStringLiteral("000000000000000"));

    CaseInputs changed;
    for (const ControlDef &c : termination::caseControls()) {
        if (c.kind != ControlKind::DataField)
            changed.setValue(c.name, otherValue(c));
    }
    page->setCaseInputs(changed);
    EXPECT_EQ(page->caseInputs(), changed);
    EXPECT_EQ(widget<QLineEdit>(page, QStringLiteral("i_VLIndenizacao"))->text(), QStringLiteral("1.234,50"));

    page->setCaseInputs(CaseInputs());
    EXPECT_EQ(page->caseInputs(), CaseInputs());
}

TEST_F(CasePageBindingTest, TypedTextsReachTheInputs)
{
    page->PageControl2->setCurrentIndex(3);
    auto *date = widget<QLineEdit>(page, QStringLiteral("i_DTQuitacaoRescisao"));
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClicks(date, QStringLiteral("05012024"));
    auto *pension = widget<QLineEdit>(page, QStringLiteral("i_PCPensaoAlimenticiaTRCT"));
    pension->clear();
    QTest::keyClicks(pension, QStringLiteral("1a2,5"));  // letters never get in
    auto *cause = widget<QComboBox>(page, QStringLiteral("i_TPCausaAfastamento"));
    QTest::keyClicks(cause->lineEdit(), QStringLiteral("XYZ livre"));

    const CaseInputs inputs = page->caseInputs();
    EXPECT_EQ(inputs.text(QStringLiteral("i_DTQuitacaoRescisao")), QStringLiteral("05/01/2024"));
    EXPECT_EQ(inputs.text(QStringLiteral("i_PCPensaoAlimenticiaTRCT")), QStringLiteral("12,5"));
    EXPECT_EQ(inputs.text(QStringLiteral("i_TPCausaAfastamento")), QStringLiteral("XYZ livre"));
    EXPECT_EQ(cause->count(), termination::causeItems().size());
}

}  // namespace
