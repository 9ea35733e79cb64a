// The employee record editor on a copy of the demo company, through a test
// double of the window host: a date saved beside the payroll's name index,
// a refused value and "  Cancelar" leaving the files as they were.

#include "maintenance/ui/uEditarFuncionario.h"

#include "core/Messages.h"
#include "payroll/ChangeJournal.h"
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

// Drives the employee editing dialog through its named widgets and judges the outcome from the
// table files on disk and the messages the host collected. Each test starts from a freshly written
// company in a temporary folder, with the session's QFunc cursor on employee 010001. Two tests
// open the dialog modally through the host and drive it from a queued timer; the others construct
// it directly and show it, so they can inspect it between clicks. JvXPButton3 saves and
// Btn_Validar leaves without saving, and byte comparisons before and after show what a save did or
// did not touch.
class EmployeeEditor : public ::testing::Test {
protected:
    // The order matters: the company must be on disk before the host opens it, and the employees
    // listed before the cursor can be placed. EXPECT is used because gtest's ASSERT macros return
    // from the function, which a constructor does not allow. openEditarFuncionario is handed only
    // the host, so the cursor set here is what ties it to 010001.
    EmployeeEditor()
    {
        const QDir data(QStringLiteral(QUIRAVO_DATA_DIR));
        demo::writeCompany(data.filePath("demo/EMP01"), data.filePath("reference"), base.path());
        EXPECT_TRUE(host.openBase(base.path(), QStringLiteral("CONFECÇÕES AURORA LTDA")));
        host.listEmployees();
        EXPECT_TRUE(hostSession.QFunc().locate(QStringLiteral("CODFUN"), QStringLiteral("010001")));
    }

    // Raw bytes, so that even a rewrite with equal values but a different layout would show. A
    // file that cannot be opened reads as empty.
    QByteArray bytesOf(const QString &name) const
    {
        QFile file(QDir(base.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the date from disk with pxlib instead of asking the session, so a value held only in
    // memory does not count. "?" means the employee's row was not found, which keeps that apart
    // from an empty date.
    QString storedAfast() const
    {
        QStringList names;
        for (const QStringList &row : fixture::readWithPxlib(QDir(base.path()).filePath("CADFUN.DB"), &names))
            if (row.value(0) == "010001")
                return row.value(names.indexOf("DT_AFAST"));
        return "?";
    }

    // The folders are declared before the host, so they are destroyed after it and outlive the
    // tables it has open.
    QTemporaryDir base;
    QTemporaryDir program;
    TestHost host;
    // These references bind to parts of host and must stay declared after it, since members are
    // initialised in declaration order.
    shell::Session &hostSession = host.session();
    core::ScriptedMessages &hostBoxes = host.boxes;
    QWidget &main = host.main;
};

TEST_F(EmployeeEditor, ADateIsSavedBesideTheNameIndexAndTheListShowsIt)
{
    // Taken before the edit: saving a date must leave this index file byte for byte as it was.
    const QByteArray index = bytesOf("CADFUN.X02");
    // The editor runs modally; it is driven once it shows.
    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<maintenance::ui::TfoEditarFuncionario *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        editor->findChild<QLineEdit *>("DbeDT_AFAST")->setText("20/05/2024");
        editor->findChild<QPushButton *>("JvXPButton3")->click();
    });
    // Blocks until the dialog closes, so the timer has to be queued before this call, and the
    // checks below see a finished save.
    maintenance::ui::openEditarFuncionario(host);
    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
    EXPECT_EQ(storedAfast(), "20/05/2024");
    EXPECT_EQ(bytesOf("CADFUN.X02"), index);
    // Journaled: the one field the operator changed.
    const QVector<payroll::JournalEntry> journal = payroll::changeHistory(base.path());
    // ASSERT, because first() on an empty journal would be invalid.
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.first().table, "CADFUN");
    EXPECT_EQ(journal.first().keyText(), "CODFUN=010001");
    EXPECT_EQ(journal.first().field, "DT_AFAST");
    EXPECT_EQ(journal.first().after, "20/05/2024");
    // The session's own cursor is still on the same employee and already shows the new date,
    // without the test reopening anything.
    EXPECT_EQ(hostSession.QFunc().text("CODFUN"), "010001");
    EXPECT_EQ(hostSession.QFunc().text("DT_AFAST"), "20/05/2024");
}

TEST_F(EmployeeEditor, ACaseLoadingAfterTheEditSeesTheNewTerminationDate)
{
    // Each call starts with empty inputs, tables and result and takes the current rows of the
    // session, so the second load can learn of the edit only through QFunc. The messages are
    // appended to reported; the pair holds whether the load was refused and the termination date
    // it loaded.
    auto load = [this](QStringList &reported) {
        termination::CaseInputs inputs;
        termination::CaseTables tables;
        termination::LoadedCase loaded;
        const termination::CaseSource source{termination::Record::current(hostSession.QFunc(), "CADFUN"),
                                             termination::Record::current(hostSession.QFilial(), "Filial"), base.path(),
                                             program.path()};
        const core::Outcome<core::Done> outcome = termination::loadCase(source, inputs, tables, loaded);
        reported << outcome.told();
        return std::pair{outcome.refused(), loaded.employee.text("DT_AFAST")};
    };
    QStringList reported;
    // Before the edit 010001 has no termination date, and that is the single reason given for the
    // refusal.
    EXPECT_TRUE(load(reported).first) << "refused";
    EXPECT_EQ(reported, QStringList({termination::kNoTerminationDate}));

    QTimer::singleShot(0, [] {
        auto *editor = qobject_cast<maintenance::ui::TfoEditarFuncionario *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        editor->findChild<QLineEdit *>("DbeDT_AFAST")->setText("15/03/2024");
        editor->findChild<QPushButton *>("JvXPButton3")->click();
    });
    maintenance::ui::openEditarFuncionario(host);
    // load appends, so the message of the first, refused load has to go before the second.
    reported.clear();
    const auto [refused, afast] = load(reported);
    EXPECT_FALSE(refused) << reported.join("\n").toStdString();
    EXPECT_EQ(afast, "15/03/2024");
}

TEST_F(EmployeeEditor, ARefusedValueKeepsItOpenAndCancelWritesNothing)
{
    const QByteArray before = bytesOf("CADFUN.DB");
    maintenance::ui::TfoEditarFuncionario editor(host, "010001", &main);
    editor.show();
    editor.findChild<QLineEdit *>("DbeNR_CPF")->setText("12a");
    editor.findChild<QPushButton *>("JvXPButton3")->click();
    // The letter in "12a" makes the save fail with one message, which names the field by its label
    // and its column.
    ASSERT_EQ(hostBoxes.errors().size(), 1);
    EXPECT_TRUE(hostBoxes.errors().first().contains("Num CPF (NR_CPF)")) << hostBoxes.errors().first().toStdString();
    EXPECT_TRUE(editor.isVisible());
    // QDialog's own reject would hide the dialog. Called through the base class, the virtual call
    // still reaches an override in the editor, whatever access the override has there.
    static_cast<QDialog &>(editor).reject();  // Esc does not leave
    EXPECT_TRUE(editor.isVisible());
    editor.findChild<QPushButton *>("Btn_Validar")->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(bytesOf("CADFUN.DB"), before);
}

TEST_F(EmployeeEditor, ARefusedSaveLeavesNothingPendingAndAValuePutBackIsNotStored)
{
    const QByteArray before = bytesOf("CADFUN.DB");
    maintenance::ui::TfoEditarFuncionario editor(host, "010001", &main);
    editor.show();
    auto *cep = editor.findChild<QLineEdit *>("DbeCEP");
    auto *cpf = editor.findChild<QLineEdit *>("DbeNR_CPF");
    auto *cidade = editor.findChild<QLineEdit *>("DbeCIDADE");
    // The texts as the editor shows them, so that putting them back equals undoing the typing.
    const QString cepShown = cep->text();
    const QString cpfShown = cpf->text();
    // Guards the test itself: if the record already held this CEP, typing it would change nothing
    // and the checks below would prove nothing.
    ASSERT_NE(cepShown, "99999999");
    // One acceptable value and one bad one in the same save: the refusal of the CPF must also keep
    // the new CEP out of the file.
    cep->setText("99999999");
    cpf->setText("abc");
    editor.findChild<QPushButton *>("JvXPButton3")->click();
    ASSERT_EQ(hostBoxes.errors().size(), 1);
    EXPECT_EQ(bytesOf("CADFUN.DB"), before);

    // Both put back, another field changed: only that one is stored.
    cep->setText(cepShown);
    cpf->setText(cpfShown);
    cidade->setText("Outra Cidade");
    editor.findChild<QPushButton *>("JvXPButton3")->click();
    // The list of errors accumulates, so a size still at 1 means the second save raised none.
    EXPECT_EQ(hostBoxes.errors().size(), 1) << hostBoxes.errors().join("\n").toStdString();
    EXPECT_FALSE(editor.isVisible());
    QStringList names;
    QStringList row;
    for (const QStringList &r : fixture::readWithPxlib(QDir(base.path()).filePath("CADFUN.DB"), &names))
        if (r.value(0) == "010001")
            row = r;
    // Had the refused save left its CEP pending, 99999999 would have been written here along with
    // the city.
    EXPECT_EQ(row.value(names.indexOf("CEP")), cepShown);
    EXPECT_EQ(row.value(names.indexOf("CIDADE")), "Outra Cidade");
    EXPECT_EQ(row.value(names.indexOf("NR_CPF")), cpfShown);
}

// Unlike the test above, no other field is changed after the refusal, so the second save has
// nothing to write: it closes the dialog without a message and the table keeps its exact bytes.
TEST_F(EmployeeEditor, EverythingPutBackAfterARefusalStoresNothing)
{
    const QByteArray before = bytesOf("CADFUN.DB");
    maintenance::ui::TfoEditarFuncionario editor(host, "010001", &main);
    editor.show();
    auto *cep = editor.findChild<QLineEdit *>("DbeCEP");
    auto *flag = editor.findChild<QLineEdit *>("DbeFLAG_FERVC");
    const QString cepShown = cep->text();
    const QString flagShown = flag->text();
    cep->setText("99999999");
    flag->setText("x");
    editor.findChild<QPushButton *>("JvXPButton3")->click();
    ASSERT_EQ(hostBoxes.errors().size(), 1);
    EXPECT_TRUE(hostBoxes.errors().first().contains("(FLAG_FERVC)")) << hostBoxes.errors().first().toStdString();
    cep->setText(cepShown);
    flag->setText(flagShown);
    editor.findChild<QPushButton *>("JvXPButton3")->click();
    EXPECT_EQ(hostBoxes.errors().size(), 1);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(bytesOf("CADFUN.DB"), before);
}

TEST_F(EmployeeEditor, IndexedFieldsAreShownReadOnlyAndLongTextsWhole)
{
    const QByteArray index = bytesOf("CADFUN.X02");
    maintenance::ui::TfoEditarFuncionario editor(host, "010001", &main);
    editor.show();
    auto *nome = editor.findChild<QLineEdit *>("DbeNOME");
    EXPECT_TRUE(nome->isReadOnly());
    // The tooltip names the index file that a change of the name would affect.
    EXPECT_TRUE(nome->toolTip().contains("CADFUN.X02")) << nome->toolTip().toStdString();
    EXPECT_TRUE(editor.findChild<QLineEdit *>("DbeCODFUN")->isReadOnly());
    // The first field the operator may change has the focus.
    EXPECT_EQ(editor.focusWidget(), editor.findChild<QLineEdit *>("DbeENDERECO"));
    // A 40-character text shows from its start, whole.
    for (const char *name : {"DbeNOME", "DbeENDERECO", "DbeNOMEMAE"}) {
        auto *edit = editor.findChild<QLineEdit *>(name);
        SCOPED_TRACE(name);
        // The limit must not be below the text's length, as QLineEdit cuts longer text off; 40 is
        // the upper bound for these three fields.
        EXPECT_GE(edit->maxLength(), edit->text().size());
        EXPECT_LE(edit->maxLength(), 40);
        // The edit with the focus is left out, since gaining focus can move its cursor.
        if (edit != editor.focusWidget()) {
            EXPECT_EQ(edit->cursorPosition(), 0);
        }
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 8);
    }
    // Saves a picture of the dialog on request; the variable's value is the path to write to.
    if (qEnvironmentVariableIsSet("QUIRAVO_KEEP_PNG"))
        editor.grab().save(qEnvironmentVariable("QUIRAVO_KEEP_PNG"));

    // A name typed into the read-only edit is not stored; the rest is.
    nome->setText("Outro Nome");
    editor.findChild<QLineEdit *>("DbeDT_AFAST")->setText("20/05/2024");
    editor.findChild<QPushButton *>("JvXPButton3")->click();
    EXPECT_TRUE(hostBoxes.errors().isEmpty()) << hostBoxes.errors().join("\n").toStdString();
    EXPECT_EQ(storedAfast(), "20/05/2024");
    EXPECT_EQ(bytesOf("CADFUN.X02"), index);
}

}  // namespace
