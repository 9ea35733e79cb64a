// Reading Paradox tables: every field kind, code pages, names in any case,
// file order, the cache, and files that are missing, damaged or no table.

#include "support/PxTables.h"

#include "payroll/Database.h"
#include "payroll/DatabaseError.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "support/QStringPrinter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>

#include <gtest/gtest.h>

using namespace payroll;

namespace {

class PayrollRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path();
    }
    QString file(const QString &name) const { return folder + "/" + name; }

    // Expects open() to fail with a message that names the table and the folder.
    void expectFailure(const QString &table, const QString &fragment)
    {
        Table t(table);
        t.setFolder(folder);
        try {
            t.open();
            FAIL() << "abriu " << table.toStdString();
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(fragment)) << error.what();
            EXPECT_TRUE(error.message().contains(table)) << error.what();
            EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(folder))) << error.what();
        }
        EXPECT_FALSE(t.isOpen());
    }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(PayrollRead, EveryFieldKindReadsBack)
{
    const QDateTime stamp(QDate(2023, 9, 10), QTime(13, 45, 30));
    fixture::writeTable(
        file("TIPOS.DB"),
        {{"TEXTO", pxfAlpha, 20},
         {"PEQUENO", pxfShort},
         {"LONGO", pxfLong},
         {"NUMERO", pxfNumber},
         {"MOEDA", pxfCurrency},
         {"DATA", pxfDate},
         {"LOGICO", pxfLogical},
         {"AUTO", pxfAutoInc},
         {"HORA", pxfTime},
         {"MOMENTO", pxfTimestamp},
         {"BCD", pxfBCD, 2},
         {"MEMO", pxfMemoBLOb, 30}},
        {{"abc", -7, 123456, -1234.5, 99.99, QDate(2023, 9, 10), true, 1, QTime(8, 30), stamp, -12.34, "nota curta"},
         {"", 32767, -5, 0.0, 0.0, QDate(1, 1, 1), false, 2, QTime(0, 0), stamp, 0.5, QVariant()},
         {}});
    auto t = openTable(folder, "TIPOS");
    ASSERT_EQ(t->rowCount(), 3);
    const FieldList &f = t->fields();
    const QVector<FieldKind> kinds = {FieldKind::Alpha,    FieldKind::Short,     FieldKind::Long,    FieldKind::Number,
                                      FieldKind::Currency, FieldKind::Date,      FieldKind::Logical, FieldKind::AutoInc,
                                      FieldKind::Time,     FieldKind::Timestamp, FieldKind::Bcd,     FieldKind::Memo};
    ASSERT_EQ(f.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(f[i].kind, kinds[i]) << f[i].name.toStdString();
    EXPECT_EQ(f[0].size, 20);

    EXPECT_EQ(t->value("TEXTO"), QVariant(QString("abc")));
    EXPECT_EQ(t->value("PEQUENO").toInt(), -7);
    EXPECT_EQ(t->value("LONGO").toInt(), 123456);
    EXPECT_DOUBLE_EQ(t->number("NUMERO"), -1234.5);
    EXPECT_DOUBLE_EQ(t->number("MOEDA"), 99.99);
    EXPECT_EQ(t->date("DATA"), QDate(2023, 9, 10));
    EXPECT_EQ(t->value("LOGICO"), QVariant(true));
    EXPECT_EQ(t->value("AUTO").toInt(), 1);
    EXPECT_EQ(t->value("HORA").toTime(), QTime(8, 30));
    EXPECT_EQ(t->value("MOMENTO").toDateTime(), stamp);
    EXPECT_DOUBLE_EQ(t->number("BCD"), -12.34);
    EXPECT_EQ(t->text("MEMO"), "nota curta");

    t->next();
    EXPECT_TRUE(t->isNull("TEXTO")) << "um texto vazio é nulo no Paradox";
    EXPECT_EQ(t->value("PEQUENO").toInt(), 32767);
    EXPECT_FALSE(t->isNull("NUMERO")) << "zero gravado não é campo vazio";
    EXPECT_EQ(t->date("DATA"), QDate(1, 1, 1));
    EXPECT_EQ(t->value("LOGICO"), QVariant(false));
    EXPECT_DOUBLE_EQ(t->number("BCD"), 0.5);
    EXPECT_TRUE(t->isNull("MEMO"));

    t->next();
    for (const FieldInfo &field : f) {
        EXPECT_TRUE(t->isNull(field.name)) << field.name.toStdString();
        EXPECT_EQ(t->text(field.name), "") << field.name.toStdString();
    }
    EXPECT_EQ(t->number("NUMERO"), 0);
    EXPECT_TRUE(t->money("MOEDA").isZero());
    EXPECT_FALSE(t->date("DATA").isValid());
}

TEST_F(PayrollRead, MemoBeyondTheRecordNeedsItsMbFile)
{
    fixture::writeTable(file("NOTAS.DB"), {{"COD", pxfAlpha, 3}, {"OBS", pxfMemoBLOb, 15}},
                        {{"001", "um texto longo demais para o registro"}});
    try {
        openTable(folder, "NOTAS");
        FAIL() << "leu um memo sem o arquivo .MB";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains("\"OBS\"")) << error.what();
        EXPECT_TRUE(error.message().contains("NOTAS")) << error.what();
    }
}

TEST_F(PayrollRead, TextIsDecodedFromTheTablesCodePage)
{
    const QString name = "JOSÉ D'ÁVILA ÇÃO ü";
    fixture::writeTable(file("CP1252.DB"), {{"NOME", pxfAlpha, 30}}, {{name}}, 1252);
    fixture::writeTable(file("CP850.DB"), {{"NOME", pxfAlpha, 30}}, {{name}}, 850);
    EXPECT_EQ(openTable(folder, "CP1252")->text("NOME"), name);
    EXPECT_EQ(openTable(folder, "CP850")->text("NOME"), name);

    // The same bytes differ between the pages: the header decides.
    QFile a(file("CP1252.DB")), b(file("CP850.DB"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_NE(a.readAll(), b.readAll());
}

TEST_F(PayrollRead, TableAndFieldNamesIgnoreLetterCase)
{
    fixture::writeTable(file("cadfun.db"), {{"Cod_Sind", pxfAlpha, 3}, {"NOME", pxfAlpha, 10}}, {{"007", "Ana"}});
    for (const QString name : {"CADFUN", "Cadfun", "cadfun.db", "CADFUN.DB", " Cadfun "}) {
        auto t = openTable(folder, name);
        EXPECT_EQ(t->text("COD_SIND"), "007") << name.toStdString();
        EXPECT_EQ(t->text("cod_sind"), "007");
        EXPECT_EQ(t->fieldIndex("nome"), 1);
        EXPECT_EQ(QFileInfo(t->filePath()).fileName(), "cadfun.db");
    }
    auto db = Database::at(folder);
    EXPECT_TRUE(db->hasTable("CadFun"));
    EXPECT_FALSE(db->hasTable("../cadfun")) << "um nome de tabela não sai da pasta";
    EXPECT_FALSE(db->hasTable("sub/cadfun"));
    EXPECT_EQ(Database::at(folder + "/"), db) << "uma instância por pasta";
}

TEST_F(PayrollRead, RowsComeInFileOrderAcrossBlocks)
{
    QVector<Row> rows;
    for (int i = 0; i < 3000; ++i)  // several data blocks
        rows.append({QString::number(3000 - i).rightJustified(6, '0'), double(i)});
    fixture::writeTable(file("MUITOS.DB"), {{"CODFUN", pxfAlpha, 6}, {"VALOR", pxfNumber}}, rows);
    auto t = openTable(folder, "MUITOS");
    ASSERT_EQ(t->rowCount(), 3000);
    for (int i = 0; i < 3000; i += 499) {
        t->setRecNo(i);
        EXPECT_EQ(t->text("CODFUN"), rows[i][0].toString());
        EXPECT_EQ(t->number("VALOR"), i);
    }
}

// Deleting records can leave a block of the chain empty (the offset of its
// last record is minus one record); reading skips it, both ways.
TEST_F(PayrollRead, AnEmptyBlockInTheChainIsSkipped)
{
    QVector<Row> rows;
    for (int i = 0; i < 600; ++i)
        rows.append({QString::number(i).rightJustified(6, '0'), double(i)});
    fixture::writeTable(file("BURACO.DB"), {{"CODFUN", pxfAlpha, 6}, {"VALOR", pxfNumber}}, rows);
    QFile table(file("BURACO.DB"));
    ASSERT_TRUE(table.open(QIODevice::ReadWrite));
    QByteArray bytes = table.readAll();
    const int recordSize = quint8(bytes[0]) | quint8(bytes[1]) << 8;
    const int headerSize = quint8(bytes[2]) | quint8(bytes[3]) << 8;
    const qint16 lastOffset = qint16(quint8(bytes[headerSize + 4]) | quint8(bytes[headerSize + 5]) << 8);
    const int inFirstBlock = lastOffset / recordSize + 1;
    ASSERT_LT(inFirstBlock, rows.size()) << "a tabela precisa de mais de um bloco";
    const qint16 empty = qint16(-recordSize);
    bytes[headerSize + 4] = char(empty & 0xFF);
    bytes[headerSize + 5] = char((empty >> 8) & 0xFF);
    const quint32 remaining = quint32(rows.size() - inFirstBlock);
    for (int i = 0; i < 4; ++i)
        bytes[6 + i] = char((remaining >> (8 * i)) & 0xFF);
    ASSERT_TRUE(table.seek(0));
    ASSERT_EQ(table.write(bytes), bytes.size());
    table.close();

    auto t = openTable(folder, "BURACO");
    ASSERT_EQ(t->rowCount(), int(remaining));
    EXPECT_EQ(t->text("CODFUN"), rows[inFirstBlock][0].toString());
    const QVector<Row> direct = readRows(file("BURACO.DB"));
    ASSERT_EQ(direct.size(), int(remaining));
    EXPECT_EQ(direct.first(), rows[inFirstBlock]);
}

TEST_F(PayrollRead, ChangedFileIsReadAgain)
{
    fixture::writeTable(file("HISTFP.DB"), {{"HCODIGO", pxfAlpha, 3}}, {{"001"}});
    EXPECT_EQ(openTable(folder, "HISTFP")->rowCount(), 1);
    EXPECT_EQ(openQuery(folder, {"SELECT COUNT(*) N FROM Histfp"})->number("N"), 1);

    QThread::msleep(20);
    fixture::writeTable(file("HISTFP.DB"), {{"HCODIGO", pxfAlpha, 3}, {"HNOME", pxfAlpha, 10}},
                        {{"001", "a"}, {"002", "b"}});
    EXPECT_EQ(openTable(folder, "HISTFP")->rowCount(), 2);
    EXPECT_EQ(openQuery(folder, {"SELECT COUNT(*) N FROM Histfp"})->number("N"), 2);
    EXPECT_EQ(openQuery(folder, {"SELECT HNOME FROM Histfp WHERE HCODIGO = ?"}, {"002"})->text("HNOME"), "b")
        << "a tabela virtual acompanha os campos novos";
}

TEST_F(PayrollRead, KeyedTablesOfOurWriterReadBack)
{
    const TableDefinition definition{
        {{"CODIGO", FieldKind::Alpha, 3}, {"Desc", FieldKind::Alpha, 100}, {"FATOR", FieldKind::Number, 0}}, 1};
    createTable(file("TabRubricas.DB"), definition, {{"002", "Décimo", 2.5}, {"001", "Salário", QVariant()}});
    auto t = openTable(folder, "TABRUBRICAS.db");
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->text("CODIGO"), "001") << "gravada em ordem de chave";
    EXPECT_EQ(t->text("Desc"), "Salário");
    t->next();
    EXPECT_EQ(t->text("FATOR"), "2,5");
    EXPECT_EQ(
        openQuery(folder, {"SELECT Tabrubricas.\"Desc\" D FROM Tabrubricas WHERE Codigo = ?"}, {"002"})->text("D"),
        "Décimo");
}

TEST_F(PayrollRead, MissingFolderOrTable)
{
    Table t("CADFUN");
    t.setFolder(folder + "/nao-existe");
    try {
        t.open();
        FAIL();
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains("nao-existe")) << error.what();
    }
    expectFailure("CADFUN", "não encontrada");
    try {
        openQuery(folder, {"SELECT * FROM Sindicat"});
        FAIL();
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(),
                  QString("Tabela \"Sindicat\" não encontrada na pasta %1").arg(QDir::toNativeSeparators(folder)));
    }
}

TEST_F(PayrollRead, DamagedFilesAreRefusedWithoutCrashing)
{
    QVector<Row> rows;
    for (int i = 0; i < 500; ++i)
        rows.append({QString::number(i), double(i)});
    fixture::writeTable(file("BOA.DB"), {{"COD", pxfAlpha, 6}, {"VALOR", pxfNumber}}, rows);
    QFile good(file("BOA.DB"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();

    const auto variant = [&](const QString &name, const std::function<void(QByteArray &)> &damage) {
        QByteArray copy = bytes;
        damage(copy);
        QFile out(file(name + ".DB"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(copy);
    };
    variant("CORTADA", [](QByteArray &b) { b.truncate(b.size() - 100); });
    variant("SOCABECALHO", [](QByteArray &b) { b.truncate(0x60); });
    variant("CICLO", [](QByteArray &b) {
        b[0x800] = 1;
        b[0x801] = 0;
    });  // the first block points to itself
    variant("CONTAGEM", [](QByteArray &b) { b[0x06] = char(b[0x06] + 1); });
    variant("BLOCO", [](QByteArray &b) {
        b[0x804] = char(0x7F);
        b[0x805] = char(0x7F);
    });
    variant("CAMPOS", [](QByteArray &b) { b[0x79] = char(9); });  // first field longer than the record says
    variant("SENHA", [](QByteArray &b) {
        b[0x25] = 1;
        b[0x26] = 2;
        b[0x27] = 3;
        b[0x28] = 4;
    });
    for (const QString name : {"CORTADA", "SOCABECALHO", "CICLO", "CONTAGEM", "BLOCO", "CAMPOS"})
        expectFailure(name, "danificada");
    expectFailure("SENHA", "senha");

    QFile text(file("TEXTO.DB"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(
        QByteArray("isto não é uma tabela Paradox, apenas um texto qualquer com tamanho suficiente para o cabeçalho.\n")
            .repeated(3));
    text.close();
    expectFailure("TEXTO", "não é uma tabela Paradox");
    QFile empty(file("VAZIO.DB"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    expectFailure("VAZIO", "não é uma tabela Paradox");

    // Every prefix of a real table: an error or the table, never a crash.
    for (int size = 0; size < bytes.size(); size += 97) {
        QFile out(file("PREFIXO.DB"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(size));
        out.close();
        try {
            openTable(folder, "PREFIXO");
        } catch (const DatabaseError &) {
        }
    }
}

TEST_F(PayrollRead, UnreadableFileNamesTheTable)
{
    fixture::writeTable(file("TRANCADA.DB"), {{"COD", pxfAlpha, 3}}, {{"1"}});
    QFile::setPermissions(file("TRANCADA.DB"), QFileDevice::Permissions());
    QFile probe(file("TRANCADA.DB"));
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "executando como root: a permissão não impede a leitura";
    expectFailure("TRANCADA", "Não foi possível ler");
}

}  // namespace
