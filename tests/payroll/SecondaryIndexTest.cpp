// A table with a secondary index beside it takes only in-place changes of
// fields no index holds; everything else is refused before anything is
// written, and the index files stay byte for byte as they were.

#include "support/PxTables.h"

#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "payroll/write/SecondaryIndex.h"
#include "tools/FixtureBase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "support/FileBytes.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace payroll;

namespace {

// A row of HISTFP: code, name and the income-tax flag.
Row histfp(const char *code, const char *name, int flag)
{
    return Row{code, name, QVariant(), QVariant(), flag, QVariant()};
}

class SecondaryIndexes : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = demo::writeTable(m_dir.path(), "HISTFP",
                                {{{"HCODIGO", "001"}, {"HNOME", "Salário"}, {"HFLAGIRRF", 1}},
                                 {{"HCODIGO", "040"}, {"HNOME", "INSS"}, {"HFLAGIRRF", 1}},
                                 {{"HCODIGO", "020"}, {"HNOME", "Férias"}, {"HFLAGIRRF", 3}}});
        createSecondaryIndex(m_db, "HNOME");
    }
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files))
            files.insert(name, fileBytes(path(name)));
        return files;
    }

    QTemporaryDir m_dir;
    QString m_db;
};

TEST_F(SecondaryIndexes, WrittenAsThePayrollKeepsThemAndReadBackByPxlib)
{
    EXPECT_EQ(snapshot().keys(), QStringList({"HISTFP.DB", "HISTFP.PX", "HISTFP.X02", "HISTFP.Y02"}));
    QStringList names;
    const QVector<QStringList> entries = fixture::readWithPxlib(path("HISTFP.X02"), &names);
    EXPECT_EQ(names, QStringList({"HNOME", "HCODIGO", "Hint"}));
    // In index order, each pointing at the data block of its record.
    EXPECT_EQ(entries, (QVector<QStringList>{{"Férias", "020", "1"}, {"INSS", "040", "1"}, {"Salário", "001", "1"}}));

    const QVector<SecondaryIndex> indexes = secondaryIndexes(m_db, readDefinition(m_db).fields);
    ASSERT_EQ(indexes.size(), 1);
    EXPECT_EQ(indexes[0].fileName(), "HISTFP.X02");
    EXPECT_EQ(indexes[0].fields, QStringList({"HNOME", "HCODIGO"}));
    EXPECT_TRUE(indexes[0].problem.isEmpty());
    // The table itself reads as before.
    EXPECT_EQ(readRows(m_db).size(), 3);
}

TEST_F(SecondaryIndexes, OnlyAnInPlaceChangeOfAFieldNoIndexHoldsIsWritten)
{
    const QMap<QString, QByteArray> before = snapshot();
    updateRecord(m_db, 2, histfp("040", "INSS", 2));
    EXPECT_EQ(fixture::readWithPxlib(m_db)[2], QStringList({"040", "INSS", "", "", "2", ""}));
    for (const char *name : {"HISTFP.PX", "HISTFP.X02", "HISTFP.Y02"})
        EXPECT_EQ(fileBytes(path(name)), before.value(name)) << name;
}

TEST_F(SecondaryIndexes, EveryOtherWriteIsRefusedNamingTableIndexAndField)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> write;
        QStringList fragments;
    };
    const Case cases[] = {
        {"covered field in place",
         [](const QString &db) { updateRecord(db, 0, histfp("001", "Salário Base", 1)); },
         {"O campo HNOME da tabela HISTFP faz parte do índice HISTFP.X02", "altere-o na folha", "Nada foi alterado"}},
        {"covered field in a rewrite",
         [](const QString &db) { rewriteRecord(db, 0, histfp("001", "Salário Base", 1)); },
         {"O campo HNOME da tabela HISTFP faz parte do índice HISTFP.X02"}},
        {"key change",
         [](const QString &db) { rewriteRecord(db, 0, histfp("002", "Salário", 1)); },
         {"O campo HCODIGO da tabela HISTFP faz parte do índice HISTFP.X02"}},
        {"insert",
         [](const QString &db) { rewriteRecord(db, -1, histfp("010", "Gratificação", 1)); },
         {"A tabela HISTFP tem o índice HISTFP.X02", "inclua o registro na folha"}},
        {"delete", [](const QString &db) { rewriteRecord(db, 0, std::nullopt); }, {"exclua o registro na folha"}},
        {"whole rewrite", [](const QString &db) { rewriteTable(db, {}); }, {"HISTFP.X02", "não pode ser regravada"}},
    };
    const QMap<QString, QByteArray> before = snapshot();
    for (const Case &c : cases) {
        try {
            c.write(m_db);
            ADD_FAILURE() << c.name << ": written";
        } catch (const DatabaseError &error) {
            for (const QString &fragment : c.fragments)
                EXPECT_TRUE(error.message().contains(fragment)) << c.name << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(m_dir.path()))) << c.name;
        }
        EXPECT_EQ(snapshot(), before) << c.name;
    }
}

TEST_F(SecondaryIndexes, AnIndexThatCannotBeReadRefusesEveryWrite)
{
    struct Case {
        const char *name;
        std::function<void(const QString &dir)> damage;
        const char *file;
    };
    const Case cases[] = {
        {"not a Paradox file",
         [](const QString &dir) {
             QFile x(QDir(dir).filePath("HISTFP.X02"));
             ASSERT_TRUE(x.open(QIODevice::WriteOnly | QIODevice::Truncate));
             x.write("indice");
         },
         "HISTFP.X02"},
        {"a table where the index goes",
         [](const QString &dir) {
             QFile::remove(QDir(dir).filePath("HISTFP.X02"));
             demo::writeTable(dir, "FIXAOCOR", {});
             QFile::rename(QDir(dir).filePath("FIXAOCOR.DB"), QDir(dir).filePath("HISTFP.X02"));
         },
         "HISTFP.X02"},
        {"a .Y without its .X", [](const QString &dir) { QFile::remove(QDir(dir).filePath("HISTFP.X02")); },
         "HISTFP.Y02"},
        {"a field the table lacks",
         [](const QString &dir) {
             QFile::remove(QDir(dir).filePath("HISTFP.X02"));
             QFile::remove(QDir(dir).filePath("HISTFP.Y02"));
             const QString other = demo::writeTable(dir, "TOMADOR", {{{"COD_TOMAD", "001"}, {"NOME", "Tomador"}}});
             createSecondaryIndex(other, "NOME");
             QFile::rename(QDir(dir).filePath("TOMADOR.X02"), QDir(dir).filePath("histfp.x03"));
         },
         "histfp.x03"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString db = demo::writeTable(dir.path(), "HISTFP", {{{"HCODIGO", "001"}, {"HNOME", "Salário"}}});
        createSecondaryIndex(db, "HNOME");
        c.damage(dir.path());
        const QByteArray table = fileBytes(db);
        try {
            updateRecord(db, 0, histfp("001", "Salário", 7));
            ADD_FAILURE() << c.name << ": written";
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(QString("O índice %1 da tabela HISTFP").arg(c.file)))
                << c.name << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains("não pôde ser lido")) << c.name;
        }
        EXPECT_EQ(fileBytes(db), table) << c.name;
    }
}

}  // namespace
