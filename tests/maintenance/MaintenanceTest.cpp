// The pay-item codes, their relations and the employee record, written to a
// copy of the demo company and read back with pxlib itself.

#include "maintenance/EmployeeRecord.h"
#include "maintenance/PayItemCodes.h"
#include "maintenance/Relations.h"

#include "core/DateText.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "support/CliRunner.h"
#include "support/PxTables.h"
#include "support/QStringPrinter.h"
#include "tools/DemoBase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace maintenance;

namespace {

// Changes the tables of a demo company through the maintenance functions, the payroll tables and
// the command line, then reads the result back with pxlib, a reader independent of the code that
// wrote it. Each test works on its own copy in a temporary folder. Refusals are checked by
// comparing the whole folder before and after, while accepted changes are checked by the stored
// row and, for some tables, by index files that must keep their bytes.
class DemoCompany : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QDir data(QStringLiteral(QUIRAVO_DATA_DIR));
        demo::writeCompany(data.filePath("demo/EMP01"), data.filePath("reference"), m_dir.path());
    }
    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    // Maps each file name in the folder to its bytes. A file that appears or vanishes changes the
    // map too, so comparing two snapshots also catches leftovers, not just altered content.
    // Subfolders are not covered.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile file(path(name));
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return files;
    }
    // The row of a table, read with pxlib, whose first field is `key`.
    QStringList rowWithPxlib(const QString &table, const QString &key, QStringList *names = nullptr) const
    {
        for (const QStringList &row : fixture::readWithPxlib(path(table), names))
            if (row.value(0) == key)
                return row;
        // An unknown key gives an empty row, whose value(n) is an empty string for every n.
        return {};
    }

    QTemporaryDir m_dir;
};

TEST_F(DemoCompany, TrctLinesAreSeededOnceAndExistingOnesLeftAlone)
{
    // A base that lacks one line and describes another its own way.
    payroll::Table trct(QStringLiteral("TabRubricaTRCT.DB"));
    trct.setFolder(folder());
    trct.open();
    // ASSERT, because remove acts on the current row and a failed locate must not let it delete
    // another one.
    ASSERT_TRUE(trct.locate("TRCT", "104.1"));
    trct.remove();
    ASSERT_TRUE(trct.locate("TRCT", "89.1"));
    trct.setValue("Descricao", "Indenização do art. 479");
    trct.post();
    // Counted after the removal, so the seeding should bring the table to before + 1.
    const int before = fixture::readWithPxlib(path("TabRubricaTRCT.DB")).size();

    // The result is the number of lines added: 104.1 was missing, while 89.1 is present and does
    // not count even though its description differs.
    EXPECT_EQ(seedTrctCodes(folder()), 1);
    EXPECT_EQ(fixture::readWithPxlib(path("TabRubricaTRCT.DB")).size(), before + 1);
    EXPECT_EQ(rowWithPxlib("TabRubricaTRCT.DB", "104.1"), QStringList({"104.1", "Art 487 § 2º da CLT", "S"}));
    // Lines are matched by their code alone, so the base's own wording for 89.1 survives the
    // seeding.
    EXPECT_EQ(rowWithPxlib("TabRubricaTRCT.DB", "89.1"), QStringList({"89.1", "Indenização do art. 479", ""}));
    const QMap<QString, QByteArray> seeded = snapshot();
    // With nothing missing, a second run adds 0 lines and leaves every file byte for byte the
    // same.
    EXPECT_EQ(seedTrctCodes(folder()), 0);
    EXPECT_EQ(snapshot(), seeded);
}

TEST_F(DemoCompany, ANewCodeIsCheckedAsTheInsertChecksIt)
{
    // answer is what the operator typed, code is what comes back if it is accepted, and error is
    // the expected message. Both stay empty when the operator gives no answer.
    struct Case {
        const char *name;
        CodeKind kind;
        QString answer;
        QString code;
        QString error;
    };
    // The range messages come without this prefix; those for a wrong length, a non-number and an
    // existing code carry it.
    const QString prefix = QString::fromUtf8(kInsertError);
    // The cases sit on the limits: 099 passes as official and 100 does not, 300 passes as a
    // discount and 299 does not. "0012" is refused for its four characters, although its value is
    // the same as that of "12".
    const Case cases[] = {
        {"empty ends silently", CodeKind::Externa, "", "", ""},
        {"official 099", CodeKind::Oficial, "099", "099", ""},
        {"official 100", CodeKind::Oficial, "100", "", "Rubricas oficiais devem ter codigo menor que 100!!!"},
        {"external 099", CodeKind::Externa, "099", "", "Rubricas Externas devem ter codigo maior que 100!!!"},
        {"external 350", CodeKind::Externa, "350", "350", ""},
        {"discount 299", CodeKind::Descontos, "299", "", "Rubricas Externas para devem ter codigo maior que 300!!!"},
        {"discount 300", CodeKind::Descontos, "300", "300", ""},
        {"two digits", CodeKind::Externa, "12", "", prefix + "Codigo deve ter 3 digitos, exemplo 001 ou 101 ou 301!!!"},
        {"four digits", CodeKind::Externa, "0012", "",
         prefix + "Codigo deve ter 3 digitos, exemplo 001 ou 101 ou 301!!!"},
        {"not a number", CodeKind::Externa, "1A2", "", prefix + "'1A2' não é um número inteiro válido"},
        {"existing", CodeKind::Oficial, "001", "", prefix + "Codigo 001 já existe!!!"},
    };
    for (const Case &c : cases) {
        const NewCodeCheck check = checkNewCode(c.kind, c.answer, folder());
        EXPECT_EQ(check.code, c.code) << c.name;
        EXPECT_EQ(check.error, c.error) << c.name;
    }
}

TEST_F(DemoCompany, ANewDiscountCodeIsStoredWithItsDefaults)
{
    payroll::Table rubricas(QStringLiteral("TabRubricas.DB"));
    rubricas.setFolder(folder());
    rubricas.open();
    // Leaves the new row pending with its defaults filled in, so the caller can still add the
    // description; post is what stores it.
    insertNewCode(rubricas, CodeKind::Descontos, "300");
    rubricas.setValue("Desc", "Desconto do cliente");
    rubricas.post();
    QStringList names;
    const QStringList row = rowWithPxlib("TabRubricas.DB", "300", &names);
    // The expected row below is compared by position, so the number of columns is settled first.
    // Apart from the code and the description, every value in it comes from insertNewCode.
    ASSERT_EQ(names.size(), 14);
    EXPECT_EQ(row,
              QStringList({"300", "Desconto do cliente", "S", "N", "N", "N", "N", "S", "1", "1", "1", "1", "1", "1"}));
}

TEST_F(DemoCompany, ARelationIsStoredBesideTheNameIndexOrRefused)
{
    const QMap<QString, QByteArray> before = snapshot();
    // The two last arguments are the relations to set: std::nullopt leaves a relation as it is,
    // while an empty string clears it. Code 999 is not in TabRubricas.DB, so nothing may be
    // written.
    const core::Outcome<core::Done> unknown = setRelations(folder(), "001", QString("999"), std::nullopt);
    ASSERT_TRUE(unknown.refused()) << "an unknown code was stored";
    EXPECT_TRUE(unknown.refusal().contains("\"999\" não existe na tabela TabRubricas.DB"))
        << unknown.refusal().toStdString();
    EXPECT_EQ(snapshot(), before);

    ASSERT_FALSE(setRelations(folder(), "001", QString("002"), QString("116")).refused());
    // mid(2, 2) picks the third and fourth columns, where the two relations are stored.
    EXPECT_EQ(rowWithPxlib("HISTFP.DB", "001").mid(2, 2), QStringList({"002", "116"}));
    // Clears the first relation and does not mention the second, so 002 becomes empty and 116
    // stays.
    ASSERT_FALSE(setRelations(folder(), "001", QString(), std::nullopt).refused());
    EXPECT_EQ(rowWithPxlib("HISTFP.DB", "001").mid(2, 2), QStringList({"", "116"}));
    // Neither the code nor the name of the item changed, so these files beside the table must not
    // be rewritten.
    for (const char *name : {"HISTFP.PX", "HISTFP.X02", "HISTFP.Y02"})
        EXPECT_EQ(snapshot().value(name), before.value(name)) << name;
}

TEST_F(DemoCompany, AnEmployeeEditIsStoredAndABadValueRefusedNamingTheField)
{
    payroll::Table cadfun(QStringLiteral("CADFUN"));
    cadfun.setFolder(folder());
    cadfun.open();
    ASSERT_TRUE(cadfun.locate("CODFUN", "010001"));
    const QMap<QString, QByteArray> before = snapshot();
    struct Bad {
        const char *field;
        QString text;
        const char *fragment;
    };
    // Each text breaks a different rule: a letter in a number, a day that does not exist, three
    // letters where two fit, a fraction in a whole number, two values outside a fixed list, and a
    // change of the key. The fragment is the part of the message that tells the user which field
    // or rule it was.
    const Bad bad[] = {
        {"NR_CPF", "12a", "Num CPF (NR_CPF)"},
        {"DT_AFAST", "31/02/2024", "Data Afastamento (DT_AFAST)"},
        {"UF", "SPX", "no máximo 2"},
        {"DEPENDEN", "1,5", "inteiro"},
        {"SEXO", "X", "M (Masculino)"},
        {"TIPO_PAG", "2", "5 (Horista)"},
        {"CODFUN", "010099", "não pode ser alterado"},
    };
    for (const Bad &b : bad) {
        try {
            // These values are refused on being set, before any post. The next line runs only if
            // no exception came.
            setEmployeeField(cadfun, b.field, b.text);
            ADD_FAILURE() << b.field << " took " << b.text.toStdString();
        } catch (const payroll::DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(b.fragment)) << error.message().toStdString();
        }
    }
    // Drops whatever edit the refused values left open on the row, so that it cannot reach a later
    // post.
    cadfun.cancel();
    EXPECT_EQ(snapshot(), before);

    // A name change would leave the payroll's name index stale.
    setEmployeeField(cadfun, "NOME", "Outro Nome");
    // Unlike the values above, the name is accepted when set and refused only on post.
    EXPECT_THROW(cadfun.post(), payroll::DatabaseError);
    // Without this the new name would still be pending and the post further down would be refused
    // as well.
    cadfun.cancel();
    EXPECT_EQ(snapshot(), before);

    setEmployeeField(cadfun, "DT_AFAST", "15/03/2024");
    setEmployeeField(cadfun, "NR_CPF", "01234567890");
    setEmployeeField(cadfun, "TIPO_PAG", "5");
    setEmployeeField(cadfun, "FLAG_FERVC", "S");
    cadfun.post();
    QStringList names;
    const QStringList row = rowWithPxlib("CADFUN.DB", "010001", &names);
    EXPECT_EQ(row.value(names.indexOf("DT_AFAST")), "15/03/2024");
    // The CPF is stored as a number, so 01234567890 reads back without its leading zero.
    EXPECT_EQ(row.value(names.indexOf("NR_CPF")), "1234567890");
    EXPECT_EQ(row.value(names.indexOf("TIPO_PAG")), "5");
    EXPECT_EQ(row.value(names.indexOf("FLAG_FERVC")), "S");
    for (const char *name : {"CADFUN.PX", "CADFUN.X02", "CADFUN.Y02"})
        EXPECT_EQ(snapshot().value(name), before.value(name)) << name;
}

TEST_F(DemoCompany, AHolidayFlagTakesSOrNInEitherCaseAndNothingElse)
{
    // The case loading knows only "S": any other letter would drop the
    // holiday period from the Homolognet file without a word.
    struct Case {
        const char *typed;
        const char *stored;  // nullptr: refused
    };
    // Small letters are accepted but stored as capitals, so "s" becomes "S". An empty text and
    // words such as "sim" are refused.
    const Case cases[] = {{"S", "S"},     {"s", "S"},    {"n", "N"},      {"N", "N"},      {"x", nullptr},
                          {"1", nullptr}, {"", nullptr}, {"SN", nullptr}, {"sim", nullptr}};
    for (const char *field : {"FLAG_FERVC", "FLAG_FERPR"})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(field) + "=" + c.typed);
            // Taken anew for each case, because the accepted ones before it have changed the
            // table.
            const QMap<QString, QByteArray> before = snapshot();
            // This test uses --pasta, --funcionario and --campo, and the next one --folder,
            // --employee and --set, so both sets of option names have to keep working.
            const CliRun run = runQuiravoCli({"funcionario", "--pasta", folder(), "--funcionario", "010001", "--campo",
                                              QString(field) + "=" + c.typed});
            QStringList names;
            const QStringList row = rowWithPxlib("CADFUN.DB", "010001", &names);
            if (c.stored) {
                EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
                EXPECT_EQ(row.value(names.indexOf(field)), c.stored);
            } else {
                EXPECT_NE(run.exitCode, 0);
                EXPECT_TRUE(run.err.contains(QString("(%1)").arg(field))) << run.err.toStdString();
                EXPECT_TRUE(run.err.contains("S (sim) ou N (não)")) << run.err.toStdString();
                EXPECT_EQ(snapshot(), before);
            }
        }
}

TEST_F(DemoCompany, TheCommandsStoreWhatTheyPrintAndRefuseALockedTable)
{
    CliRun run = runQuiravoCli({"relacionar", "--folder", folder(), "--hcodigo", "001", "--trct", ""});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines.value(1).split('\t').value(2), "");
    EXPECT_EQ(rowWithPxlib("HISTFP.DB", "001").value(3), "");

    run = runQuiravoCli({"funcionario", "--folder", folder(), "--employee", "010001", "--set", "DT_AFAST=01/04/2024"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines, QStringList({"CODFUN\tDT_AFAST", "010001\t01/04/2024"}));

    // The file's mere existence marks the table as in use: it is empty and already closed when the
    // command runs.
    QFile lock(path("Cadfun.lck"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    // Taken after the lock file was created, so the lock is part of the comparison and must still
    // be there after the refusal.
    const QMap<QString, QByteArray> before = snapshot();
    run = runQuiravoCli({"funcionario", "--folder", folder(), "--employee", "010001", "--set", "DT_AFAST="});
    // A table in use has its own exit code, 3, apart from the 2 returned below for a command with
    // nothing to do.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(run.err.contains("em uso pela folha de pagamento")) << run.err.toStdString();
    EXPECT_EQ(snapshot(), before);

    // Listing the codes works while the employee table is still locked.
    run = runQuiravoCli({"rubricas", "--folder", folder()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.lines.contains("HCODIGO\tHNOME\tHOMOLOGNET\tDescRubrica\tCOD_TRCT01\tDescRubricaTRCT"));
    // Names an item but gives no relation to set, which is refused instead of passing as an empty
    // change.
    run = runQuiravoCli({"relacionar", "--folder", folder(), "--hcodigo", "001"});
    EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
