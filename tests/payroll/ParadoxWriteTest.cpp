// Tables written by our layer must read back through pxlib itself, with the
// primary index attached, and tables written by pxlib must read through ours.

#include "support/PxTables.h"

#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "support/QStringPrinter.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <memory>

using namespace payroll;

namespace {

struct PxCloser {
    void operator()(pxdoc_t *doc) const { PX_delete(doc); }
};
using PxPtr = std::unique_ptr<pxdoc_t, PxCloser>;

void quiet(pxdoc_t *, int, const char *, void *) { }

PxPtr openWithPxlib(const QString &path)
{
    PxPtr doc(PX_new3(quiet, nullptr, nullptr, nullptr, nullptr));
    if (PX_open_file(doc.get(), QFile::encodeName(path).constData()) < 0)
        return nullptr;
    return doc;
}

TableDefinition everyKind()
{
    return {{{"CODIGO", FieldKind::Alpha, 6},
             {"NOME", FieldKind::Alpha, 30},
             {"QTD", FieldKind::Short, 0},
             {"TOTAL", FieldKind::Long, 0},
             {"VALOR", FieldKind::Number, 0},
             {"PRECO", FieldKind::Currency, 0},
             {"DATA", FieldKind::Date, 0},
             {"ATIVO", FieldKind::Logical, 0}},
            1};
}

QVector<Row> sampleRows()
{
    return {
        {"000002", "José da Conceição", -7, 123456, 1234.5, 99.99, QDate(2023, 9, 10), true},
        {"000001", "Ângela Müller", 32767, -5, -0.25, 0.0, QDate(1, 1, 1), false},
        {"000003", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
}

class ParadoxWrite : public ::testing::Test {
protected:
    void TearDown() override { faults::setFailurePoint(faults::FailAt::Nothing); }
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(ParadoxWrite, RowsComeBackInKeyOrderWithEveryKindAndNulls)
{
    createTable(path("TESTE.DB"), everyKind(), sampleRows());
    const QVector<Row> rows = readRows(path("TESTE.DB"));
    ASSERT_EQ(rows.size(), 3);
    const QVector<Row> sample = sampleRows();
    EXPECT_EQ(rows[0], sample[1]);
    EXPECT_EQ(rows[1], sample[0]);
    EXPECT_EQ(rows[2][0], QVariant("000003"));
    for (int i = 1; i < rows[2].size(); ++i)
        EXPECT_TRUE(rows[2][i].isNull()) << i;
    const TableDefinition definition = readDefinition(path("TESTE.DB"));
    EXPECT_EQ(definition.keyFieldCount, 1);
    ASSERT_EQ(definition.fields.size(), 8);
    EXPECT_EQ(definition.fields[1].name, "NOME");
    EXPECT_EQ(definition.fields[1].size, 30);
    EXPECT_EQ(definition.fields[6].kind, FieldKind::Date);
}

TEST_F(ParadoxWrite, PxlibReadsWhatWeWroteWithTheIndexAttached)
{
    createTable(path("TESTE.DB"), everyKind(), sampleRows());
    ASSERT_TRUE(QFile::exists(path("TESTE.PX")));
    PxPtr db = openWithPxlib(path("TESTE.DB"));
    PxPtr index = openWithPxlib(path("TESTE.PX"));
    ASSERT_TRUE(db && index);
    EXPECT_EQ(db->px_head->px_primarykeyfields, 1);
    EXPECT_EQ(db->px_head->px_doscodepage, 1252);
    ASSERT_TRUE(fixture::attachIndex(db.get(), index.get()));

    std::vector<char> record(PX_get_recordsize(db.get()));
    ASSERT_TRUE(PX_get_record(db.get(), 1, record.data()));
    char *text = nullptr;
    ASSERT_GT(PX_get_data_alpha(db.get(), record.data() + 6, 30, &text), 0);
    EXPECT_STREQ(text, "Jos\xe9 da Concei\xe7\xe3o");  // CP1252 bytes
    db->free(db.get(), text);
    short qtd = 0;
    PX_get_data_short(db.get(), record.data() + 36, 2, &qtd);
    EXPECT_EQ(qtd, -7);
    long total = 0;
    PX_get_data_long(db.get(), record.data() + 38, 4, &total);
    EXPECT_EQ(total, 123456);
    double valor = 0;
    PX_get_data_double(db.get(), record.data() + 42, 8, &valor);
    EXPECT_DOUBLE_EQ(valor, 1234.5);
    long days = 0;
    PX_get_data_long(db.get(), record.data() + 58, 4, &days);
    int year = 0, month = 0, day = 0;
    PX_SdnToGregorian(days + 1721425, &year, &month, &day);
    EXPECT_EQ(QDate(year, month, day), QDate(2023, 9, 10));
    char logical = 0;
    EXPECT_GT(PX_get_data_byte(db.get(), record.data() + 62, 1, &logical), 0);
    EXPECT_EQ(logical, 1);
    fixture::detachIndex(db.get(), index.get());
}

TEST_F(ParadoxWrite, WeReadWhatPxlibWrote)
{
    FILE *out = std::fopen(QFile::encodeName(path("PXLIB.DB")).constData(), "w+");
    ASSERT_TRUE(out);
    PxPtr doc(PX_new3(quiet, nullptr, nullptr, nullptr, nullptr));
    auto *fields = static_cast<pxfield_t *>(doc->malloc(doc.get(), 3 * sizeof(pxfield_t), "test"));
    const char *names[] = {"COD", "NOME", "VALOR"};
    const char types[] = {pxfAlpha, pxfAlpha, pxfNumber};
    const int sizes[] = {3, 20, 8};
    for (int i = 0; i < 3; ++i) {
        fields[i].px_fname = PX_strdup(doc.get(), names[i]);
        fields[i].px_ftype = types[i];
        fields[i].px_flen = sizes[i];
        fields[i].px_fdc = 0;
    }
    ASSERT_EQ(PX_create_fp(doc.get(), fields, 3, out, pxfFileTypNonIndexDB), 0);
    std::vector<char> record(31);
    for (int i = 0; i < 200; ++i) {
        std::memset(record.data(), 0, record.size());
        const QByteArray code = QByteArray::number(i).rightJustified(3, '0');
        PX_put_data_alpha(doc.get(), record.data(), 3, const_cast<char *>(code.constData()));
        PX_put_data_alpha(doc.get(), record.data() + 3, 20, const_cast<char *>("S\xe3o Paulo"));
        PX_put_data_double(doc.get(), record.data() + 23, 8, i * 1.5);
        ASSERT_GE(PX_put_record(doc.get(), record.data()), 0);
    }
    doc.reset();  // pxlib writes its last block when the document goes
    std::fclose(out);
    const QVector<Row> rows = readRows(path("PXLIB.DB"));
    ASSERT_EQ(rows.size(), 200);
    EXPECT_EQ(rows[150][0], QVariant("150"));
    EXPECT_EQ(rows[150][1], QVariant(QString("São Paulo")));
    EXPECT_EQ(rows[150][2], QVariant(225.0));
}

// Large tables are laid out block by block instead of record by record; the
// result must be the file pxlib writes record by record.
TEST_F(ParadoxWrite, WholeBlocksMatchWhatPxlibWritesRecordByRecord)
{
    const int count = 6000;
    FILE *out = std::fopen(QFile::encodeName(path("PXLIB.DB")).constData(), "w+");
    ASSERT_TRUE(out);
    {
        PxPtr doc(PX_new3(quiet, nullptr, nullptr, nullptr, nullptr));
        auto *fields = static_cast<pxfield_t *>(doc->malloc(doc.get(), 2 * sizeof(pxfield_t), "test"));
        fields[0] = {PX_strdup(doc.get(), "COD"), pxfAlpha, 6, 0};
        fields[1] = {PX_strdup(doc.get(), "VALOR"), pxfNumber, 8, 0};
        ASSERT_EQ(PX_create_fp(doc.get(), fields, 2, out, pxfFileTypNonIndexDB), 0);
        PX_set_value(doc.get(), "numprimkeys", 0);
        std::vector<char> record(14);
        for (int i = 0; i < count; ++i) {
            std::memset(record.data(), 0, record.size());
            const QByteArray code = QByteArray::number(i).rightJustified(6, '0');
            PX_put_data_alpha(doc.get(), record.data(), 6, const_cast<char *>(code.constData()));
            PX_put_data_double(doc.get(), record.data() + 6, 8, i * 0.5);
            ASSERT_GE(PX_put_record(doc.get(), record.data()), 0);
        }
    }
    std::fclose(out);
    QVector<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QString::number(i).rightJustified(6, '0'), i * 0.5});
    createTable(path("NOSSA.DB"), {{{"COD", FieldKind::Alpha, 6}, {"VALOR", FieldKind::Number, 0}}, 0}, rows);

    QFile theirs(path("PXLIB.DB"));
    QFile ours(path("NOSSA.DB"));
    ASSERT_TRUE(theirs.open(QIODevice::ReadOnly) && ours.open(QIODevice::ReadOnly));
    const QByteArray a = theirs.readAll();
    const QByteArray b = ours.readAll();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.left(0x14), b.left(0x14));  // sizes, type, counts and block chain of the header
    const int headerSize = quint8(a[2]) | quint8(a[3]) << 8;
    EXPECT_TRUE(a.mid(headerSize) == b.mid(headerSize));
}

TEST_F(ParadoxWrite, LargeKeyedTableGetsAnIndexPxlibAttaches)
{
    const TableDefinition definition{
        {{"ANO", FieldKind::Alpha, 4}, {"COD", FieldKind::Alpha, 6}, {"VALOR", FieldKind::Number, 0}}, 2};
    QVector<Row> rows;
    for (int i = 60000; i > 0; --i)
        rows.append({QString::number(2000 + i % 7), QString::number(i).rightJustified(6, '0'), i / 100.0});
    createTable(path("GRANDE.DB"), definition, rows);
    const QVector<Row> back = readRows(path("GRANDE.DB"));
    ASSERT_EQ(back.size(), rows.size());
    for (int i = 1; i < back.size(); ++i)
        ASSERT_LT(back[i - 1][0].toString() + back[i - 1][1].toString(), back[i][0].toString() + back[i][1].toString());
    PxPtr db = openWithPxlib(path("GRANDE.DB"));
    PxPtr index = openWithPxlib(path("GRANDE.PX"));
    ASSERT_TRUE(db && index);
    EXPECT_TRUE(fixture::attachIndex(db.get(), index.get()));
    fixture::detachIndex(db.get(), index.get());
}

TEST_F(ParadoxWrite, RefusesWithAMessageNamingTableAndFolder)
{
    QVector<Row> twice = sampleRows();
    twice.append(twice.first());
    try {
        createTable(path("DUPLA.DB"), everyKind(), twice);
        FAIL() << "a repeated key was accepted";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains("DUPLA")) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(m_dir.path())));
        EXPECT_TRUE(error.message().contains("000002"));
    }
    EXPECT_FALSE(QFile::exists(path("DUPLA.DB")));
    EXPECT_FALSE(QFile::exists(path("DUPLA.PX")));

    createTable(path("TESTE.DB"), everyKind(), sampleRows());
    EXPECT_THROW(createTable(path("teste.db"), everyKind(), {}), DatabaseError);
    EXPECT_THROW(createTable(path("OUTRA.DB"), everyKind(), {{"1", QString(QChar(0x4E2D))}}), DatabaseError);
    EXPECT_THROW(readRows(path("NADA.DB")), DatabaseError);
}

TEST_F(ParadoxWrite, EmptyKeyedTableAndUnkeyedTable)
{
    createTable(path("VAZIA.DB"), everyKind(), {});
    EXPECT_TRUE(readRows(path("VAZIA.DB")).isEmpty());
    TableDefinition unkeyed = everyKind();
    unkeyed.keyFieldCount = 0;
    createTable(path("Livre.DB"), unkeyed, sampleRows());
    EXPECT_FALSE(QFile::exists(path("Livre.px")));
    EXPECT_EQ(readRows(path("Livre.DB")).first()[0], QVariant("000002"));  // file order kept
}

}  // namespace
