// "Histórico de alterações" on a copy of the demo company, through a test
// double of the window host: the list of changes and "Desfazer".

#include "maintenance/ui/uHistorico.h"

#include "maintenance/Relations.h"
#include "payroll/ChangeJournal.h"
#include "shell/Session.h"
#include "tools/DemoBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "support/ModelCheck.h"
#include "support/QStringPrinter.h"
#include "support/TestHost.h"

#include <gtest/gtest.h>

namespace {

class HistoryWindow : public ::testing::Test {
protected:
    HistoryWindow()
    {
        const QDir data(QStringLiteral(QUIRAVO_DATA_DIR));
        demo::writeCompany(data.filePath("demo/EMP01"), data.filePath("reference"), base.path());
        EXPECT_TRUE(host.openBase(base.path(), QStringLiteral("CONFECÇÕES AURORA LTDA")));
    }
    QByteArray bytesOf(const QString &name) const
    {
        QFile file(QDir(base.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString cell(QTableWidget *grid, int row, int column)
    {
        const QTableWidgetItem *item = grid->item(row, column);
        return item ? item->text() : QString();
    }

    QTemporaryDir base;
    TestHost host;
};

TEST_F(HistoryWindow, ListsTheChangesNewestFirstAndUndoesTheSelectedOne)
{
    const QByteArray histfp = bytesOf("HISTFP.DB");
    ASSERT_FALSE(maintenance::setRelations(base.path(), "001", std::nullopt, QString("116")).refused());
    ASSERT_FALSE(maintenance::setRelations(base.path(), "001", std::nullopt, QString("117")).refused());

    maintenance::ui::TfoHistorico window(host, &host.main);
    window.show();
    const ModelTesters testers = watchModels(window);
    auto *grid = window.findChild<QTableWidget *>("GridHistorico");
    auto *desfazer = window.findChild<QPushButton *>("btnDesfazer");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(8)->text(), "Depois");
    EXPECT_EQ(cell(grid, 0, 0), "2");
    EXPECT_EQ(cell(grid, 0, 4), "HISTFP");
    EXPECT_EQ(cell(grid, 0, 5), "HCODIGO=001");
    EXPECT_EQ(cell(grid, 0, 6), "COD_TRCT01");
    EXPECT_EQ(cell(grid, 0, 7), "116");
    EXPECT_EQ(cell(grid, 0, 8), "117");
    EXPECT_EQ(cell(grid, 1, 9), "alterada depois");
    if (qEnvironmentVariableIsSet("QUIRAVO_KEEP_PNG"))
        window.grab().save(qEnvironmentVariable("QUIRAVO_KEEP_PNG"));

    // The older change was overwritten by the newer: it cannot be undone.
    grid->selectRow(1);
    EXPECT_FALSE(desfazer->isEnabled());

    // "Desfazer" asks first; No changes nothing.
    grid->selectRow(0);
    ASSERT_TRUE(desfazer->isEnabled());
    host.boxes.answerQuestions({false});
    desfazer->click();
    ASSERT_EQ(host.boxes.shown().size(), 1);
    EXPECT_TRUE(host.boxes.shown().first().text.startsWith("Desfazer a alteração 2"))
        << host.boxes.shown().first().text.toStdString();
    EXPECT_EQ(grid->rowCount(), 2);

    for (int undone : {0, 2}) {  // the newer change, then the older one below its undo
        SCOPED_TRACE(undone);
        host.boxes.answerQuestions({true});
        grid->selectRow(undone);
        desfazer->click();
        EXPECT_TRUE(host.boxes.errors().isEmpty()) << host.boxes.errors().join("\n").toStdString();
    }
    EXPECT_EQ(bytesOf("HISTFP.DB"), histfp);
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(cell(grid, 0, 9), "desfaz a 1");
    EXPECT_EQ(cell(grid, 2, 9), "desfeita");
    EXPECT_EQ(cell(grid, 3, 9), "desfeita");
    EXPECT_TRUE(window.changedTables());
}

TEST_F(HistoryWindow, AnUndoRefusedSinceIsToldAndNothingChanges)
{
    ASSERT_FALSE(maintenance::setRelations(base.path(), "001", std::nullopt, QString("116")).refused());
    maintenance::ui::TfoHistorico window(host, &host.main);
    window.show();
    // Changed again after the window read the journal.
    ASSERT_FALSE(maintenance::setRelations(base.path(), "001", std::nullopt, QString("117")).refused());
    const QByteArray histfp = bytesOf("HISTFP.DB");
    auto *grid = window.findChild<QTableWidget *>("GridHistorico");
    grid->selectRow(0);
    host.boxes.answerQuestions({true});
    window.findChild<QPushButton *>("btnDesfazer")->click();
    ASSERT_EQ(host.boxes.errors().size(), 1);
    EXPECT_TRUE(host.boxes.errors().first().contains("foi alterado depois"))
        << host.boxes.errors().first().toStdString();
    EXPECT_EQ(bytesOf("HISTFP.DB"), histfp);
    EXPECT_EQ(grid->rowCount(), 2);  // read again
    EXPECT_FALSE(window.changedTables());
}

}  // namespace
