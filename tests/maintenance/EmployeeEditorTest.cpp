// The employee record editor on a copy of the demo company, through a test
// double of the window host: a date saved beside the payroll's name index,
// a refused value and "  Cancelar" leaving the files as they were.

#include "maintenance/ui/uEditarFuncionario.h"

#include "core/Messages.h"
#include "shell/BaseSelection.h"
#include "shell/Session.h"
#include "shell/host/WindowHost.h"
#include "support/PxTables.h"
#include "termination/CaseLoader.h"
#include "termination/CaseTables.h"
#include "tools/DemoBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "support/QStringPrinter.h"
#include "support/TestHost.h"

#include <gtest/gtest.h>

namespace {

class EmployeeEditor : public ::testing::Test {
protected:
    EmployeeEditor()
    {
        const QDir data(QStringLiteral(QUIRAVO_DATA_DIR));
        demo::writeCompany(data.filePath("demo/EMP01"), data.filePath("reference"), base.path());
        EXPECT_TRUE(host.openBase(base.path(), QStringLiteral("CONFECÇÕES AURORA LTDA")));
        host.listEmployees();
        EXPECT_TRUE(hostSession.QFunc().locate(QStringLiteral("CODFUN"), QStringLiteral("010001")));
    }

    QByteArray bytesOf(const QString &name) const
    {
        QFile file(QDir(base.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString storedAfast() const
    {
        QStringList names;
        for (const QStringList &row : fixture::readWithPxlib(QDir(base.path()).filePath("CADFUN.DB"), &names))
            if (row.value(0) == "010001")
                return row.value(names.indexOf("DT_AFAST"));
        return "?";
    }

    QTemporaryDir base;
    QTemporaryDir program;
    TestHost host;
    shell::Session &hostSession = host.session();
    core::ScriptedMessages &hostBoxes = host.boxes;
    QWidget &main = host.main;
};

TEST_F(EmployeeEditor, ADateIsSavedBesideTheNameIndexAndTheListShowsIt)
{
    const QByteArray index = bytesOf("CADFUN.X02");
    // The editor runs modally; it is driven once it shows.
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<maintenance::ui::TfoEditarFuncionario *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        editor->findChild<QLineEdit *>("DbeDT_AFAST")->setText("20/05/2024");
        editor->findChild<QPushButton *>("JvXPButton3")->click();
    });
    maintenance::ui::openEditarFuncionario(host);
    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
    EXPECT_EQ(storedAfast(), "20/05/2024");
    EXPECT_EQ(bytesOf("CADFUN.X02"), index);
    EXPECT_EQ(hostSession.QFunc().text("CODFUN"), "010001");
    EXPECT_EQ(hostSession.QFunc().text("DT_AFAST"), "20/05/2024");
}

TEST_F(EmployeeEditor, ACaseLoadingAfterTheEditSeesTheNewTerminationDate)
{
    auto load = [this](QStringList &reported) {
        termination::CaseInputs inputs;
        termination::CaseTables tables;
        termination::LoadedCase loaded;
        const termination::CaseSource source{termination::Record::current(hostSession.QFunc(), "CADFUN"),
                                             termination::Record::current(hostSession.QFilial(), "Filial"), base.path(),
                                             program.path()};
        const auto status = termination::loadCase(source, inputs, tables, loaded,
                                                  [&](const QString &m) { reported << m; });
        return std::pair{status, loaded.employee.text("DT_AFAST")};
    };
    QStringList reported;
    EXPECT_EQ(load(reported).first, termination::LoadStatus::NoTerminationDate);
    EXPECT_EQ(reported, QStringList({termination::kNoTerminationDate}));

    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<maintenance::ui::TfoEditarFuncionario *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        editor->findChild<QLineEdit *>("DbeDT_AFAST")->setText("15/03/2024");
        editor->findChild<QPushButton *>("JvXPButton3")->click();
    });
    maintenance::ui::openEditarFuncionario(host);
    reported.clear();
    const auto [status, afast] = load(reported);
    EXPECT_EQ(status, termination::LoadStatus::Loaded) << reported.join("\n").toStdString();
    EXPECT_EQ(afast, "15/03/2024");
}

TEST_F(EmployeeEditor, ARefusedValueKeepsItOpenAndCancelWritesNothing)
{
    const QByteArray before = bytesOf("CADFUN.DB");
    maintenance::ui::TfoEditarFuncionario editor(host, "010001", &main);
    editor.show();
    editor.findChild<QLineEdit *>("DbeNR_CPF")->setText("12a");
    editor.findChild<QPushButton *>("JvXPButton3")->click();
    ASSERT_EQ(hostBoxes.errors().size(), 1);
    EXPECT_TRUE(hostBoxes.errors().first().contains("Num CPF (NR_CPF)")) << hostBoxes.errors().first().toStdString();
    EXPECT_TRUE(editor.isVisible());
    static_cast<QDialog &>(editor).reject();  // Esc does not leave
    EXPECT_TRUE(editor.isVisible());
    editor.findChild<QPushButton *>("Btn_Validar")->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(bytesOf("CADFUN.DB"), before);
}

}  // namespace
