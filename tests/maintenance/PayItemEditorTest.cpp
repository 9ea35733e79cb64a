// The pay-item relationship editor on a copy of the demo company, through a
// test double of the window host: the Homolognet code table and its panel,
// the relationship grid and its searches, each write read back with pxlib.

#include "maintenance/ui/RelationGrid.h"
#include "maintenance/ui/uEditarRubricas.h"
#include "maintenance/ui/uEscolheTipoRubrica.h"

#include "core/Messages.h"
#include "maintenance/PayItemCodes.h"
#include "payroll/ChangeJournal.h"
#include "payroll/Dataset.h"
#include "shell/BaseSelection.h"
#include "shell/Session.h"
#include "shell/host/WindowHost.h"
#include "support/PxTables.h"
#include "tools/DemoBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "support/ModelCheck.h"
#include "support/QStringPrinter.h"
#include "support/TestHost.h"

#include <gtest/gtest.h>

#include <memory>

using maintenance::ui::RelationModel;
using maintenance::ui::TfoEditarRubricas;

namespace {

class PayItemEditor : public ::testing::Test {
protected:
    PayItemEditor()
    {
        const QDir data(QStringLiteral(QUIRAVO_DATA_DIR));
        demo::writeCompany(data.filePath("demo/EMP01"), data.filePath("reference"), base.path());
        EXPECT_TRUE(host.openBase(base.path(), QStringLiteral("CONFECÇÕES AURORA LTDA")));
    }

    std::unique_ptr<TfoEditarRubricas> openEditor()
    {
        auto editor = std::make_unique<TfoEditarRubricas>(host, &main);
        editor->show();
        testers = watchModels(*editor);
        return editor;
    }
    QString path(const QString &name) const { return QDir(base.path()).filePath(name); }
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(base.path()).entryList(QDir::Files)) {
            QFile file(path(name));
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return files;
    }
    QStringList rowWithPxlib(const QString &table, const QString &key) const
    {
        for (const QStringList &row : fixture::readWithPxlib(path(table)))
            if (row.value(0) == key)
                return row;
        return {};
    }
    // "Inserir" with the kind chosen in the chooser and the code answered.
    static void insert(TfoEditarRubricas &editor, int kind)
    {
        QTimer::singleShot(0, [kind] {
            auto *chooser = qobject_cast<maintenance::ui::TfoEscolheTipoRubrica *>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            // The external kind is proposed.
            if (!chooser->findChild<QRadioButton *>("RgTipoRubrica1")->isChecked())
                return;
            chooser->findChild<QRadioButton *>(QStringLiteral("RgTipoRubrica%1").arg(kind))->click();
            chooser->findChild<QPushButton *>("btnConfirma")->click();
        });
        editor.findChild<QPushButton *>("btnInserir")->click();
    }
    static bool editing(TfoEditarRubricas &editor)
    {
        const bool gravar = editor.findChild<QPushButton *>("btnGravar")->isEnabled();
        EXPECT_EQ(editor.findChild<QPushButton *>("btnCancelar")->isEnabled(), gravar);
        EXPECT_EQ(editor.findChild<QWidget *>("PeditarRubricas")->isEnabled(), gravar);
        for (const char *name : {"btnInserir", "btnAlterar", "btnExcluir"})
            EXPECT_EQ(editor.findChild<QPushButton *>(name)->isEnabled(), !gravar) << name;
        return gravar;
    }
    static QTableView *relationGrid(TfoEditarRubricas &editor)
    {
        return editor.findChild<QTableView *>("DBGridHistoricos");
    }
    static QString cell(TfoEditarRubricas &editor, int row, int column)
    {
        QTableView *grid = relationGrid(editor);
        return grid->model()->index(row, column).data().toString();
    }
    // The open editor of a grid cell (a closed one waits hidden for its
    // deletion).
    template <typename T>
    static T *cellEditor(QTableView *grid)
    {
        for (T *editor : grid->findChildren<T *>())
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    static int currentRow(TfoEditarRubricas &editor) { return relationGrid(editor)->currentIndex().row(); }

    QTemporaryDir base;
    TestHost host;
    ModelTesters testers;
    core::ScriptedMessages &hostBoxes = host.boxes;
    QWidget &main = host.main;
};

TEST_F(PayItemEditor, OpensOnTheRelationshipPageWithTheLookedUpDescriptions)
{
    auto editor = openEditor();
    EXPECT_EQ(editor->windowTitle(), "Lumera - Editar Rubricas / Relacionamento :");
    auto *pages = editor->findChild<QTabWidget *>("PageControl1");
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(pages->tabText(0), "Rubricas - Homolognet");
    EXPECT_EQ(pages->tabText(1), "Relacionamento entre historicos e rubricas");
    QAbstractItemModel *model = relationGrid(*editor)->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
              QStringList({"Codigo", "Descrição", "Rubrica Homolognet", "Desc. Rubrica", "Rubrica TRCT", "Descrição"}));
    ASSERT_EQ(cell(*editor, 0, RelationModel::Codigo), "001");
    EXPECT_EQ(cell(*editor, 0, RelationModel::Homolognet), "001");
    EXPECT_EQ(cell(*editor, 0, RelationModel::DescRubrica), maintenance::homolognetDescription(base.path(), "001"));
    EXPECT_FALSE(cell(*editor, 0, RelationModel::DescRubrica).isEmpty());
    EXPECT_EQ(cell(*editor, 4, RelationModel::DescRubricaTRCT), maintenance::trctDescription(base.path(), "56.1"));
    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
}

TEST_F(PayItemEditor, TheTrctLinesAreSeededAtTheFirstFreeOpeningOnly)
{
    {
        payroll::Table trct(QStringLiteral("TabRubricaTRCT.DB"));
        trct.setFolder(base.path());
        trct.open();
        for (const char *code : {"116", "56.5"}) {
            ASSERT_TRUE(trct.locate("TRCT", code));
            trct.remove();
        }
        ASSERT_TRUE(trct.locate("TRCT", "89.1"));
        trct.setValue("Descricao", "Indenização do art. 479");
        trct.post();
    }
    const int before = fixture::readWithPxlib(path("TabRubricaTRCT.DB")).size();
    // While the payroll holds the table the window opens unseeded and says why.
    QFile lock(path("TABRUBRICATRCT.LCK"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QMap<QString, QByteArray> locked = snapshot();
    auto unseeded = openEditor();
    EXPECT_TRUE(unseeded->isVisible());
    ASSERT_EQ(hostBoxes.errors().size(), 1);
    EXPECT_TRUE(hostBoxes.errors().first().contains("em uso pela folha de pagamento"))
        << hostBoxes.errors().first().toStdString();
    unseeded.reset();
    EXPECT_EQ(snapshot(), locked);
    ASSERT_TRUE(QFile::remove(path("TABRUBRICATRCT.LCK")));
    hostBoxes.clear();

    openEditor().reset();
    EXPECT_EQ(fixture::readWithPxlib(path("TabRubricaTRCT.DB")).size(), before + 2);
    EXPECT_EQ(rowWithPxlib("TabRubricaTRCT.DB", "116"), QStringList({"116", "Desconto judicial", "S"}));
    EXPECT_EQ(rowWithPxlib("TabRubricaTRCT.DB", "56.5"), QStringList({"56.5", "Média Horas Extras a 100%", ""}));
    EXPECT_EQ(rowWithPxlib("TabRubricaTRCT.DB", "89.1"), QStringList({"89.1", "Indenização do art. 479", ""}));
    const QMap<QString, QByteArray> seeded = snapshot();
    openEditor().reset();
    EXPECT_EQ(snapshot(), seeded);
    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
}

TEST_F(PayItemEditor, InsertShowsEachMessageInOrderOrStoresTheNewCode)
{
    struct Case {
        const char *name;
        int kind;
        QString answer;
        QString error;    // empty: no message
        QStringList row;  // empty: nothing stored
    };
    const QString prefix = QString::fromUtf8(maintenance::kInsertError);
    const QString digits = prefix + "Codigo deve ter 3 digitos, exemplo 001 ou 101 ou 301!!!";
    const Case cases[] = {
        {"cancelled", 1, QString(), "", {}},
        {"two characters", 1, "12", digits, {}},
        {"four characters", 0, "0012", digits, {}},
        {"official 100", 0, "100", "Rubricas oficiais devem ter codigo menor que 100!!!", {}},
        {"external 099", 1, "099", "Rubricas Externas devem ter codigo maior que 100!!!", {}},
        {"discount 299", 2, "299", "Rubricas Externas para devem ter codigo maior que 300!!!", {}},
        {"existing", 0, "001", prefix + "Codigo 001 já existe!!!", {}},
        {"not a number", 1, "1A2", prefix + "'1A2' não é um número inteiro válido", {}},
        {"official 099",
         0,
         "099",
         "",
         {"099", "Rubrica nova", "N", "N", "N", "N", "N", "N", "1", "1", "1", "1", "1", "1"}},
        {"external 350",
         1,
         "350",
         "",
         {"350", "Rubrica nova", "N", "N", "N", "N", "N", "N", "1", "1", "1", "1", "1", "1"}},
        {"discount 300",
         2,
         "300",
         "",
         {"300", "Rubrica nova", "S", "N", "N", "N", "N", "S", "1", "1", "1", "1", "1", "1"}},
    };
    auto editor = openEditor();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hostBoxes.clear();
        hostBoxes.answerInputs({c.answer});
        const QMap<QString, QByteArray> before = snapshot();
        insert(*editor, c.kind);
        ASSERT_GE(hostBoxes.shown().size(), 1);
        EXPECT_EQ(hostBoxes.shown().first().kind, core::ScriptedMessages::Shown::Input);
        EXPECT_EQ(hostBoxes.shown().first().text, "Codigo");
        EXPECT_EQ(hostBoxes.errors(), c.error.isEmpty() ? QStringList() : QStringList({c.error}));
        if (c.row.isEmpty()) {
            EXPECT_FALSE(editing(*editor));
            EXPECT_EQ(snapshot(), before);
            continue;
        }
        ASSERT_TRUE(editing(*editor));
        EXPECT_EQ(editor->findChild<QLineEdit *>("DbeCodigo")->text(), c.answer);
        EXPECT_EQ(editor->findChild<QCheckBox *>("chkDesconto")->isChecked(), c.kind == 2);
        EXPECT_TRUE(editor->findChild<QCheckBox *>("chkNaoOfic_IntFERIAS")->isChecked());
        EXPECT_EQ(snapshot(), before);  // nothing written before "Gravar"
        editor->findChild<QLineEdit *>("DbeDescricao")->setText("Rubrica nova");
        editor->findChild<QPushButton *>("btnGravar")->click();
        EXPECT_FALSE(editing(*editor));
        EXPECT_EQ(rowWithPxlib("TabRubricas.DB", c.answer), c.row);
    }
    // A new code is offered at once in the relationship grid's pick list.
    bool offered = false;
    for (const maintenance::ReferenceCode &code :
         editor->findChild<RelationModel *>()->choices(RelationModel::DescRubrica))
        offered = offered || (code.code == "350" && code.description == "Rubrica nova");
    EXPECT_TRUE(offered);
}

TEST_F(PayItemEditor, ChangeStoresTheTickedFlagsAndCancelWritesNothing)
{
    auto editor = openEditor();
    auto *grid = editor->findChild<QTableView *>("DBGridRubricas");
    grid->setCurrentIndex(grid->model()->index(0, 0));
    const QString codigo = grid->model()->index(0, 0).data().toString();
    const QStringList stored = rowWithPxlib("TabRubricas.DB", codigo);
    ASSERT_EQ(stored.size(), 14);

    const QMap<QString, QByteArray> before = snapshot();
    editor->findChild<QPushButton *>("btnAlterar")->click();
    ASSERT_TRUE(editing(*editor));
    EXPECT_FALSE(grid->isEnabled());
    editor->findChild<QCheckBox *>("chkPercentual")->click();
    editor->findChild<QPushButton *>("btnCancelar")->click();
    EXPECT_FALSE(editing(*editor));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(editor->findChild<QCheckBox *>("chkPercentual")->isChecked(), stored.value(4) == "S");

    editor->findChild<QPushButton *>("btnAlterar")->click();
    auto *percentual = editor->findChild<QCheckBox *>("chkPercentual");
    auto *inss = editor->findChild<QCheckBox *>("chkNaoOfic_IncINSS");
    percentual->setChecked(!percentual->isChecked());
    inss->setChecked(!inss->isChecked());
    editor->findChild<QLineEdit *>("DbeDescricao")->setText("Descrição corrigida");
    editor->findChild<QPushButton *>("btnGravar")->click();
    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
    QStringList expected = stored;
    expected[1] = "Descrição corrigida";
    expected[4] = stored.value(4) == "S" ? "N" : "S";
    expected[9] = stored.value(9) == "1" ? "0" : "1";
    EXPECT_EQ(rowWithPxlib("TabRubricas.DB", codigo), expected);
    EXPECT_EQ(snapshot().value("TabRubricas.PX"), before.value("TabRubricas.PX"));
}

TEST_F(PayItemEditor, AChangedCodeGoesThroughTheRulesOfANewOne)
{
    auto editor = openEditor();
    auto *grid = editor->findChild<QTableView *>("DBGridRubricas");
    QAbstractItemModel *codes = grid->model();
    int row = 0;
    while (row < codes->rowCount() && codes->index(row, 0).data().toString() != "004")
        ++row;
    ASSERT_LT(row, codes->rowCount());
    grid->setCurrentIndex(codes->index(row, 0));
    const QMap<QString, QByteArray> before = snapshot();
    struct Case {
        const char *typed;
        const char *message;
    };
    const Case cases[] = {
        {"", "Erro ao alterar a rubrica : \no Codigo não pode ficar vazio"},
        {"   ", "Erro ao alterar a rubrica : \no Codigo não pode ficar vazio"},
        {"05", "Erro ao alterar a rubrica : \nCodigo deve ter 3 digitos"},
        {"007", "Erro ao alterar a rubrica : \nCodigo 007 já existe!!!"},
        {"150", "Rubricas oficiais devem ter codigo menor que 100!!!"},
    };
    editor->findChild<QPushButton *>("btnAlterar")->click();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        hostBoxes.clear();
        editor->findChild<QLineEdit *>("DbeCodigo")->setText(c.typed);
        editor->findChild<QPushButton *>("btnGravar")->click();
        ASSERT_EQ(hostBoxes.errors().size(), 1);
        EXPECT_TRUE(hostBoxes.errors().first().startsWith(c.message)) << hostBoxes.errors().first().toStdString();
        EXPECT_TRUE(editing(*editor));
        EXPECT_EQ(snapshot(), before);
    }
    // A free code of the same kind is taken.
    hostBoxes.clear();
    editor->findChild<QLineEdit *>("DbeCodigo")->setText("098");
    editor->findChild<QPushButton *>("btnGravar")->click();
    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
    EXPECT_FALSE(editing(*editor));
    EXPECT_TRUE(rowWithPxlib("TabRubricas.DB", "004").isEmpty());
    EXPECT_EQ(rowWithPxlib("TabRubricas.DB", "098").value(0), "098");
    for (const QStringList &stored : fixture::readWithPxlib(path("TabRubricas.DB")))
        EXPECT_FALSE(stored.value(0).isEmpty());
}

TEST_F(PayItemEditor, ClosingWithAPendingCodeAsksToStoreDiscardOrGoBack)
{
    struct Case {
        const char *name;
        std::initializer_list<bool> answers;
        bool stays;
        const char *stored;  // Desc of 004 afterwards
    };
    const Case cases[] = {
        {"discard", {false, true}, false, nullptr},
        {"go back", {false, false}, true, nullptr},
        {"store", {true}, false, "Descrição pendente"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString original = rowWithPxlib("TabRubricas.DB", "004").value(1);
        auto editor = openEditor();
        auto *grid = editor->findChild<QTableView *>("DBGridRubricas");
        QAbstractItemModel *codes = grid->model();
        int row = 0;
        while (row < codes->rowCount() && codes->index(row, 0).data().toString() != "004")
            ++row;
        grid->setCurrentIndex(codes->index(row, 0));
        editor->findChild<QPushButton *>("btnAlterar")->click();
        editor->findChild<QLineEdit *>("DbeDescricao")->setText("Descrição pendente");
        editor->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(1);
        hostBoxes.clear();
        hostBoxes.answerQuestions(c.answers);
        editor->close();
        ASSERT_GE(hostBoxes.shown().size(), 1);
        EXPECT_TRUE(hostBoxes.shown().first().text.contains("não foi gravada"))
            << hostBoxes.shown().first().text.toStdString();
        EXPECT_EQ(editor->isVisible(), c.stays);
        EXPECT_EQ(rowWithPxlib("TabRubricas.DB", "004").value(1), c.stored ? QString(c.stored) : original);
        if (c.stays) {
            EXPECT_EQ(editor->findChild<QTabWidget *>("PageControl1")->currentIndex(), 0);
            EXPECT_TRUE(editing(*editor));
            editor->findChild<QPushButton *>("btnCancelar")->click();
        }
    }
}

TEST_F(PayItemEditor, AfterAConflictRecarregarKeepsTheTypedValueAndStoresIt)
{
    auto editor = openEditor();
    QTableView *grid = relationGrid(*editor);
    QAbstractItemModel *model = grid->model();
    // Another program changes pay item 001 after the window read HISTFP.
    {
        payroll::Table other(QStringLiteral("HISTFP.DB"));
        other.setFolder(base.path());
        other.open();
        ASSERT_TRUE(other.locate("HCODIGO", "001"));
        other.setValue("COD_TRCT01", "116");
        other.post();
    }
    grid->setCurrentIndex(model->index(0, RelationModel::Trct));
    ASSERT_TRUE(model->setData(model->index(0, RelationModel::Trct), "117"));
    hostBoxes.answerQuestions({true});
    grid->setCurrentIndex(model->index(1, RelationModel::Trct));
    ASSERT_EQ(hostBoxes.shown().size(), 1);
    EXPECT_EQ(hostBoxes.shown().first().kind, core::ScriptedMessages::Shown::Question);
    EXPECT_TRUE(hostBoxes.shown().first().text.contains("Recarregar")) << hostBoxes.shown().first().text.toStdString();
    EXPECT_EQ(rowWithPxlib("HISTFP.DB", "001").value(3), "116");
    // The typed value beside the one now in the file, still pending.
    EXPECT_EQ(cell(*editor, 0, RelationModel::Trct), "117 (na tabela: 116)");
    EXPECT_EQ(model->index(0, RelationModel::Trct).data(Qt::EditRole).toString(), "117");
    grid->setCurrentIndex(model->index(0, RelationModel::Trct));
    grid->setCurrentIndex(model->index(2, RelationModel::Trct));
    EXPECT_EQ(hostBoxes.shown().size(), 1);
    EXPECT_EQ(rowWithPxlib("HISTFP.DB", "001").value(3), "117");
    EXPECT_EQ(cell(*editor, 0, RelationModel::Trct), "117");

    // Answered No, the typed value goes and the row shows the file.
    {
        payroll::Table other(QStringLiteral("HISTFP.DB"));
        other.setFolder(base.path());
        other.open();
        ASSERT_TRUE(other.locate("HCODIGO", "002"));
        other.setValue("COD_TRCT01", "118");
        other.post();
    }
    ASSERT_TRUE(model->setData(model->index(1, RelationModel::Trct), "116"));
    hostBoxes.answerQuestions({false});
    grid->setCurrentIndex(model->index(1, RelationModel::Trct));
    grid->setCurrentIndex(model->index(3, RelationModel::Trct));
    EXPECT_EQ(rowWithPxlib("HISTFP.DB", "002").value(3), "118");
    EXPECT_NE(cell(*editor, 1, RelationModel::Trct), "116");
    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
}

TEST_F(PayItemEditor, DeleteAsksFirstAndRelatedPayItemsKeepTheirCode)
{
    auto editor = openEditor();
    auto *grid = editor->findChild<QTableView *>("DBGridRubricas");
    QAbstractItemModel *codes = grid->model();
    int row = 0;
    while (row < codes->rowCount() && codes->index(row, 0).data().toString() != "004")
        ++row;
    ASSERT_LT(row, codes->rowCount());
    grid->setCurrentIndex(codes->index(row, 0));
    const QMap<QString, QByteArray> before = snapshot();

    hostBoxes.answerQuestions({false});
    editor->findChild<QPushButton *>("btnExcluir")->click();
    ASSERT_EQ(hostBoxes.shown().size(), 1);
    EXPECT_EQ(hostBoxes.shown().first().kind, core::ScriptedMessages::Shown::Question);
    EXPECT_EQ(hostBoxes.shown().first().text, "Confirma exclusão do registro?");
    EXPECT_EQ(snapshot(), before);

    hostBoxes.answerQuestions({true});
    editor->findChild<QPushButton *>("btnExcluir")->click();
    EXPECT_TRUE(rowWithPxlib("TabRubricas.DB", "004").isEmpty());
    EXPECT_EQ(fixture::readWithPxlib(path("TabRubricas.DB")).size(), codes->rowCount());
    EXPECT_EQ(rowWithPxlib("HISTFP.DB", "004").value(2), "004");
    EXPECT_EQ(cell(*editor, 3, RelationModel::Homolognet), "004");
    EXPECT_EQ(cell(*editor, 3, RelationModel::DescRubrica), "");
}

TEST_F(PayItemEditor, ARelationIsStoredWhenTheRowIsLeftAndReadBackWithPxlib)
{
    auto editor = openEditor();
    QTableView *grid = relationGrid(*editor);
    QAbstractItemModel *model = grid->model();
    const QMap<QString, QByteArray> before = snapshot();

    // Row "002": a code typed, a TRCT line picked by its description.
    grid->setCurrentIndex(model->index(1, RelationModel::Homolognet));
    grid->edit(grid->currentIndex());
    auto *typed = cellEditor<QLineEdit>(grid);
    ASSERT_TRUE(typed);
    typed->setText("007");
    grid->setCurrentIndex(model->index(1, RelationModel::DescRubricaTRCT));  // the same row: nothing stored yet
    EXPECT_EQ(snapshot(), before);
    grid->edit(grid->currentIndex());
    auto *pick = cellEditor<QComboBox>(grid);
    ASSERT_TRUE(pick);
    const int at = pick->findData("116");
    ASSERT_GT(at, 0);
    const QString description = maintenance::trctDescription(base.path(), "116");
    ASSERT_FALSE(description.isEmpty());
    EXPECT_EQ(pick->itemText(at), description + " (116)");
    pick->setCurrentIndex(at);
    grid->setCurrentIndex(model->index(2, RelationModel::Codigo));  // leaves the row

    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
    EXPECT_EQ(rowWithPxlib("HISTFP.DB", "002").mid(0, 4), QStringList({"002", "Horas Normais", "007", "116"}));
    // One write, journaled field by field.
    const QVector<payroll::JournalEntry> journal = payroll::changeHistory(base.path(), "HISTFP");
    ASSERT_EQ(journal.size(), 2);
    EXPECT_EQ(journal[1].field, "HOMOLOGNET");
    EXPECT_EQ(journal[1].after, "007");
    EXPECT_EQ(journal[0].field, "COD_TRCT01");
    EXPECT_EQ(journal[0].after, "116");
    EXPECT_EQ(cell(*editor, 1, RelationModel::DescRubricaTRCT), description);
    for (const char *name : {"HISTFP.PX", "HISTFP.X02", "HISTFP.Y02"})
        EXPECT_EQ(snapshot().value(name), before.value(name)) << name;

    // A code missing from the reference table is not taken.
    const QMap<QString, QByteArray> stored = snapshot();
    grid->setCurrentIndex(model->index(2, RelationModel::Homolognet));
    grid->edit(grid->currentIndex());
    cellEditor<QLineEdit>(grid)->setText("999");
    grid->setCurrentIndex(model->index(3, RelationModel::Codigo));
    ASSERT_EQ(hostBoxes.errors().size(), 1);
    EXPECT_TRUE(hostBoxes.errors().first().contains("\"999\" não existe na tabela TabRubricas.DB"))
        << hostBoxes.errors().first().toStdString();
    EXPECT_EQ(cell(*editor, 2, RelationModel::Homolognet), "035");
    EXPECT_EQ(snapshot(), stored);

    // Clearing the relation through the pick list's empty item; the window
    // closing leaves the row.
    grid->setCurrentIndex(model->index(3, RelationModel::DescRubrica));
    grid->edit(grid->currentIndex());
    cellEditor<QComboBox>(grid)->setCurrentIndex(0);
    editor->close();
    EXPECT_EQ(rowWithPxlib("HISTFP.DB", "004").value(2), "");
}

TEST_F(PayItemEditor, ALockedHistfpRefusesTheRowAndLeavesTheFilesAsTheyWere)
{
    auto editor = openEditor();
    QTableView *grid = relationGrid(*editor);
    QAbstractItemModel *model = grid->model();
    QFile lock(path("histfp.lck"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    const QMap<QString, QByteArray> before = snapshot();

    grid->setCurrentIndex(model->index(0, RelationModel::Trct));
    ASSERT_TRUE(model->setData(model->index(0, RelationModel::Trct), "116"));
    EXPECT_EQ(cell(*editor, 0, RelationModel::Trct), "116");
    grid->setCurrentIndex(model->index(1, RelationModel::Trct));
    ASSERT_EQ(hostBoxes.errors().size(), 1);
    EXPECT_TRUE(hostBoxes.errors().first().contains("em uso pela folha de pagamento"))
        << hostBoxes.errors().first().toStdString();
    EXPECT_EQ(cell(*editor, 0, RelationModel::Trct), "50");
    EXPECT_EQ(snapshot(), before);
    editor->close();
    EXPECT_EQ(hostBoxes.errors().size(), 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PayItemEditor, TheSearchEditsMoveAndFtFiltersByTheExactName)
{
    auto editor = openEditor();
    auto *codigo = editor->findChild<QLineEdit *>("ePesqCodigoHist");
    auto *nome = editor->findChild<QLineEdit *>("ePesqNOMEHist");
    struct Step {
        const char *name;
        QLineEdit *edit;
        QString text;
        int row;  // current row afterwards
    };
    const Step steps[] = {
        {"exact code", codigo, "005", 4},
        {"a code prefix does not move", codigo, "00", 4},
        {"unknown code stays", codigo, "999", 4},
        {"name prefix", nome, "Horas Extras", 3},
        {"longer prefix", nome, "Horas Extras 1", 5},
        {"the case counts", nome, "horas", 5},
        {"another prefix", nome, "Dias", 2},
    };
    for (const Step &s : steps) {
        s.edit->setText(s.text);
        EXPECT_EQ(currentRow(*editor), s.row) << s.name;
    }

    auto *ft = editor->findChild<QPushButton *>("Button1");
    nome->setText("Comissões");
    ft->click();
    QAbstractItemModel *model = relationGrid(*editor)->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(cell(*editor, 0, RelationModel::Codigo), "007");
    // The name is a value, not an expression; and only empty names match an
    // empty edit.
    for (const QString &text : {QString("Comissões' OR HNOME <> '"), QString("Comiss"), QString()}) {
        nome->setText(text);
        ft->click();
        EXPECT_EQ(model->rowCount(), 0) << text.toStdString();
    }
    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
}

}  // namespace
