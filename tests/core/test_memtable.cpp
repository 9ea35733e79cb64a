#include "core/DateText.h"
#include "core/MemTable.h"
#include "core/NameCache.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QStringList>

using core::FieldType;
using core::MemTable;
using core::MemTableError;
using core::Money;

namespace {

QVector<core::FieldDef> testFields()
{
    return {
        {QStringLiteral("Codigo"), FieldType::Text, 3},
        {QStringLiteral("Descricao"), FieldType::Text, 0},
        {QStringLiteral("Pago"), FieldType::Boolean},
        {QStringLiteral("Valor"), FieldType::Currency},
        {QStringLiteral("Data"), FieldType::Date},
        {QStringLiteral("Qtde"), FieldType::Integer},
        {QStringLiteral("CalcCodigo"), FieldType::Text, 6,
         [](const MemTable &t, int row) {
             const QString code = t.valueAt(row, QStringLiteral("Codigo")).toString();
             return code.isEmpty() ? QVariant() : QVariant(QStringLiteral("<%1>").arg(code));
         }},
    };
}

class MemTableTest : public ::testing::Test {
protected:
    void SetUp() override { table.open(); }

    // Adds rows with insert(), one code each, posting each one.
    void insertCodes(const QStringList &codes)
    {
        for (const QString &code : codes) {
            table.insert();
            table.setValue(QStringLiteral("Codigo"), code);
            table.post();
        }
    }

    void appendCodes(const QStringList &codes)
    {
        for (const QString &code : codes) {
            table.append();
            table.setValue(QStringLiteral("Codigo"), code);
            table.post();
        }
    }

    QStringList codes() const
    {
        QStringList result;
        for (int row = 0; row < table.rowCount(); ++row)
            result << table.valueAt(row, QStringLiteral("Codigo")).toString();
        return result;
    }

    QString currentCode() const { return table.text(QStringLiteral("Codigo")); }

    MemTable table{QStringLiteral("JvTeste"), testFields()};
};

TEST_F(MemTableTest, InsertGoesBeforeTheCurrentRowAndAppendAtTheEnd)
{
    table.insert();
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(table.state(), MemTable::State::Insert);
    table.setValue(QStringLiteral("Codigo"), QStringLiteral("A"));
    // The next insert posts the pending one first.
    table.insert();
    table.setValue(QStringLiteral("Codigo"), QStringLiteral("B"));
    insertCodes({"C"});
    EXPECT_EQ(codes(), QStringList({"C", "B", "A"}));
    EXPECT_EQ(table.currentRow(), 0);

    table.last();
    insertCodes({"D"});
    EXPECT_EQ(codes(), QStringList({"C", "B", "D", "A"}));
    EXPECT_EQ(table.currentRow(), 2);

    appendCodes({"E"});
    EXPECT_EQ(codes(), QStringList({"C", "B", "D", "A", "E"}));
    EXPECT_EQ(table.currentRow(), 4);
    EXPECT_EQ(currentCode(), "E");
}

TEST_F(MemTableTest, TextIsCutToTheFieldSizeOnStore)
{
    struct Case {
        const char *field;
        QString in;
        QVariant stored;
    } cases[] = {
        {"Codigo", "ABCDE", QString("ABC")},
        {"Codigo", "AB", QString("AB")},
        {"Codigo", "ÇÃÕX", QString("ÇÃÕ")},
        {"Codigo", "", QVariant()},
        {"Descricao", QString(300, 'x'), QString(300, 'x')},
    };
    appendCodes({"X"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        table.setValue(c.field, c.in);
        EXPECT_EQ(table.value(c.field), c.stored);
    }
    table.post();
}

TEST_F(MemTableTest, ValuesAreNormalizedByFieldType)
{
    struct Case {
        const char *name;
        const char *field;
        QVariant in;
        QVariant stored;
    } cases[] = {
        {"money stays", "Valor", QVariant::fromValue(Money::fromUnits(12345)),
         QVariant::fromValue(Money::fromUnits(12345))},
        {"int to money", "Valor", 5, QVariant::fromValue(Money::fromInteger(5))},
        {"double to money", "Valor", 1.23456, QVariant::fromValue(Money::fromUnits(12346))},
        {"date stays", "Data", QDate(2024, 3, 5), QDate(2024, 3, 5)},
        {"date text", "Data", QString("05/03/2024"), QDate(2024, 3, 5)},
        {"blank date text", "Data", QString("  /  /    "), QVariant()},
        {"null date", "Data", QDate(), QVariant()},
        {"long long to int", "Qtde", qlonglong(7), 7},
        {"bool", "Pago", true, true},
        {"null stays null", "Valor", QVariant(), QVariant()},
        {"int to text", "Codigo", 42, QString("42")},
    };
    appendCodes({"X"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        table.setValue(c.field, c.in);
        EXPECT_EQ(table.value(c.field), c.stored);
        EXPECT_EQ(table.value(c.field).typeId(), c.stored.typeId());
    }
}

TEST_F(MemTableTest, WrongTypesAreRefusedAndTheRowKeepsItsValue)
{
    struct Case {
        const char *field;
        QVariant in;
    } cases[] = {
        {"Pago", QString("S")},
        {"Qtde", QString("12")},
        {"Qtde", qlonglong(1) << 40},
        {"Valor", QDate(2024, 1, 1)},
        {"Valor", QString("12,50")},
        {"Data", 20240101},
        {"Codigo", 1.5},
    };
    appendCodes({"X"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const QVariant before = table.value(c.field);
        EXPECT_THROW(table.setValue(c.field, c.in), MemTableError);
        EXPECT_EQ(table.value(c.field), before);
    }
    EXPECT_THROW(table.setValue("Data", QString("31/02/2023")), core::DateError);
    EXPECT_THROW(table.setValue("NaoExiste", 1), MemTableError);
    EXPECT_THROW(table.setValue("CalcCodigo", QString("x")), MemTableError);
}

TEST_F(MemTableTest, LocateMovesOnlyWhenItFindsTheValue)
{
    appendCodes({"ab", "AB", "C"});
    table.setCurrentRow(0);
    table.setValue("Valor", 12.5);
    table.setValue("Data", QDate(2023, 1, 31));
    table.post();
    table.setCurrentRow(2);

    struct Case {
        const char *field;
        QVariant wanted;
        int rowAfter;  // 2 = stayed
        bool found;
    } cases[] = {
        {"Codigo", QString("AB"), 1, true},
        {"codigo", QString("ab"), 0, true},  // field names ignore case, values do not
        {"Codigo", QString("Ab"), 2, false},
        {"Codigo", QString("ABX"), 2, false},  // not cut to the field's size when searching
        {"Valor", QVariant::fromValue(Money::fromUnits(125000)), 0, true},
        {"Valor", 12.5, 0, true},
        {"Valor", 12, 2, false},
        {"Data", QString("31/01/2023"), 0, true},
        {"Data", QDate(2023, 1, 30), 2, false},
        {"CalcCodigo", QString("<AB>"), 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wanted.toString().toStdString());
        table.setCurrentRow(2);
        EXPECT_EQ(table.locate(c.field, c.wanted), c.found);
        EXPECT_EQ(table.currentRow(), c.rowAfter);
    }
}

TEST_F(MemTableTest, LocatePostsAPendingEditFirst)
{
    appendCodes({"A", "B"});
    table.setValue("Codigo", "Z");
    EXPECT_TRUE(table.locate("Codigo", QString("Z")));
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(table.currentRow(), 1);
}

TEST_F(MemTableTest, RemoveMakesTheNextRowCurrent)
{
    appendCodes({"A", "B", "C"});
    table.setCurrentRow(1);
    table.remove();
    EXPECT_EQ(codes(), QStringList({"A", "C"}));
    EXPECT_EQ(currentCode(), "C");
    table.remove();  // the last row: the new last row becomes current
    EXPECT_EQ(codes(), QStringList({"A"}));
    EXPECT_EQ(currentCode(), "A");
    table.remove();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.currentRow(), -1);
    EXPECT_THROW(table.remove(), MemTableError);
    EXPECT_THROW(table.setValue("Codigo", "A"), MemTableError);
    EXPECT_TRUE(table.value("Codigo").isNull());  // an empty table reads as empty fields
}

TEST_F(MemTableTest, RemoveDuringInsertOrEditDropsThatRow)
{
    appendCodes({"A", "B"});
    table.setCurrentRow(1);
    table.insert();
    table.remove();
    EXPECT_EQ(codes(), QStringList({"A", "B"}));
    EXPECT_EQ(currentCode(), "B");
    EXPECT_EQ(table.state(), MemTable::State::Browse);

    table.setValue("Codigo", "X");
    table.remove();
    EXPECT_EQ(codes(), QStringList({"A"}));
    EXPECT_EQ(table.state(), MemTable::State::Browse);
}

TEST_F(MemTableTest, CancelDropsAnInsertAndGoesBackToTheRowThatWasCurrent)
{
    appendCodes({"A", "B", "C"});
    table.setCurrentRow(1);
    table.insert();
    table.setValue("Codigo", "X");
    table.cancel();
    EXPECT_EQ(codes(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(currentCode(), "B");

    table.append();
    table.cancel();
    EXPECT_EQ(codes(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(currentCode(), "B");

    table.close();
    table.open();
    table.insert();
    table.cancel();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.currentRow(), -1);
}

TEST_F(MemTableTest, CancelRestoresAnEditAndPostKeepsIt)
{
    appendCodes({"A"});
    table.setValue("Valor", 10);
    table.post();

    table.setValue("Codigo", "B");
    table.setValue("Valor", 20);
    EXPECT_EQ(table.state(), MemTable::State::Edit);
    table.cancel();
    EXPECT_EQ(currentCode(), "A");
    EXPECT_EQ(table.money("Valor"), Money::fromInteger(10));
    EXPECT_EQ(table.state(), MemTable::State::Browse);

    table.setValue("Codigo", "B");
    table.post();
    table.cancel();  // nothing pending: nothing to undo
    EXPECT_EQ(currentCode(), "B");
}

TEST_F(MemTableTest, BeforePostHookRunsOnEveryPostAndCanRefuseIt)
{
    int posts = 0;
    table.setBeforePost([&posts](MemTable &t) {
        ++posts;
        if (t.text("Codigo") == "BAD")
            throw std::runtime_error("recusado");
        t.setValue("Descricao", QStringLiteral("desc ") + t.text("Codigo"));
    });
    appendCodes({"A", "B"});
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(table.text("Descricao"), "desc B");

    // Moving, inserting and closing post a pending change, running the hook.
    table.setValue("Codigo", "C");
    table.first();
    EXPECT_EQ(table.valueAt(1, "Descricao").toString(), "desc C");
    table.insert();
    table.setValue("Codigo", "D");
    table.insert();
    EXPECT_EQ(table.valueAt(1, "Descricao").toString(), "desc D");
    EXPECT_EQ(posts, 4);
    table.cancel();

    // A refused post leaves the change pending and the cursor in place.
    table.last();
    table.setValue("Codigo", "BAD");
    EXPECT_THROW(table.first(), std::runtime_error);
    EXPECT_EQ(table.currentRow(), table.rowCount() - 1);
    EXPECT_EQ(table.state(), MemTable::State::Edit);
    table.cancel();
    EXPECT_EQ(currentCode(), "C");

    // A post in browse state has nothing to store.
    const int before = posts;
    table.post();
    EXPECT_EQ(posts, before);
}

TEST_F(MemTableTest, CloseEmptiesTheTable)
{
    appendCodes({"A", "B"});
    table.setValue("Codigo", "Z");
    table.close();
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_THROW(table.value("Codigo"), MemTableError);
    EXPECT_THROW(table.insert(), MemTableError);
    EXPECT_THROW(table.locate("Codigo", QString("A")), MemTableError);
    table.open();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
}

TEST_F(MemTableTest, WalkingForwardAndBackSetsEofAndBof)
{
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    table.first();
    table.next();
    EXPECT_EQ(table.currentRow(), -1);

    appendCodes({"A", "B", "C"});
    QStringList forward;
    for (table.first(); !table.eof(); table.next())
        forward << currentCode();
    EXPECT_EQ(forward, QStringList({"A", "B", "C"}));
    EXPECT_EQ(currentCode(), "C");  // next() past the end stays on the last row
    table.next();
    EXPECT_EQ(currentCode(), "C");

    QStringList backward;
    for (table.last(); !table.bof(); table.prior())
        backward << currentCode();
    EXPECT_EQ(backward, QStringList({"C", "B", "A"}));
    EXPECT_EQ(currentCode(), "A");
    EXPECT_FALSE(table.eof());

    table.next();
    EXPECT_FALSE(table.bof());
    EXPECT_EQ(currentCode(), "B");

    table.close();
    table.open();
    appendCodes({"only"});
    table.first();
    EXPECT_FALSE(table.eof());
    EXPECT_FALSE(table.bof());
    table.next();
    EXPECT_TRUE(table.eof());
    EXPECT_FALSE(table.bof());
}

TEST_F(MemTableTest, CalculatedFieldIsComputedFromItsRow)
{
    appendCodes({"A", "B"});
    EXPECT_EQ(table.value("CalcCodigo").toString(), "<B>");
    EXPECT_EQ(table.valueAt(0, "CalcCodigo").toString(), "<A>");
    table.setValue("Codigo", "C");
    EXPECT_EQ(table.text("CalcCodigo"), "<C>");  // follows a pending edit too
    table.cancel();
    EXPECT_EQ(table.text("CalcCodigo"), "<B>");
    table.insert();
    EXPECT_TRUE(table.isNull("CalcCodigo"));
    EXPECT_THROW(table.setValueAt(0, table.fieldIndex("CalcCodigo"), QString("x")), MemTableError);
}

TEST_F(MemTableTest, TypedReadersConvertAndDefaultOnNull)
{
    appendCodes({"A"});
    EXPECT_EQ(table.money("Valor"), Money());
    EXPECT_FALSE(table.boolean("Pago"));
    EXPECT_FALSE(table.date("Data").isValid());
    EXPECT_EQ(table.text("Valor"), "");

    table.setValue("Valor", QVariant::fromValue(Money::fromUnits(445000)));
    table.setValue("Data", QDate(2024, 2, 29));
    table.setValue("Descricao", QString("15/08/2022"));
    table.setValue("Qtde", 3);
    EXPECT_EQ(table.text("Valor"), "44,5");
    EXPECT_EQ(table.text("Data"), "29/02/2024");
    EXPECT_EQ(table.text("Qtde"), "3");
    EXPECT_EQ(table.date("Descricao"), QDate(2022, 8, 15));  // a date kept as typed text
    EXPECT_EQ(table.money("Qtde"), Money::fromInteger(3));
    EXPECT_THROW(table.boolean("Codigo"), MemTableError);
    EXPECT_THROW(table.date("Codigo"), core::DateError);
}

TEST_F(MemTableTest, SetValueAtPostsABrowsedRowAndUndoesARefusedOne)
{
    table.setBeforePost([](MemTable &t) {
        if (t.text("Codigo") == "BAD")
            throw std::runtime_error("recusado");
    });
    appendCodes({"A", "B"});
    const int code = table.fieldIndex("Codigo");
    table.setValueAt(0, code, QString("Z"));
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(codes(), QStringList({"Z", "B"}));

    EXPECT_THROW(table.setValueAt(1, code, QString("BAD")), std::runtime_error);
    EXPECT_EQ(codes(), QStringList({"Z", "B"}));
    EXPECT_EQ(table.state(), MemTable::State::Browse);

    table.insert();
    table.setValueAt(table.currentRow(), code, QString("N"));
    EXPECT_EQ(table.state(), MemTable::State::Insert);  // a pending insert stays pending
}

// A whole row at once stores what setting its fields one by one stores
// (cut and typed), tells listeners once, and a refused post or a value for
// a calculated field leaves the table as it was.
TEST_F(MemTableTest, AppendRowStoresItsValuesAsTheFieldsWouldAndUndoesARefusedOne)
{
    table.setBeforePost([](MemTable &t) {
        if (t.text("Codigo") == "BAD")
            throw std::runtime_error("recusado");
    });
    appendCodes({"A"});
    int inserted = 0, changed = 0;
    QObject::connect(&table, &MemTable::rowInserted, [&] { ++inserted; });
    QObject::connect(&table, &MemTable::rowChanged, [&] { ++changed; });
    table.appendRow({QString("ABCDE"), QString(), true, 12, QString("31/01/2024")});
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.state(), MemTable::State::Browse);
    EXPECT_EQ(table.text("Codigo"), "ABC");
    EXPECT_TRUE(table.isNull("Descricao"));
    EXPECT_EQ(table.value("Valor").value<Money>(), Money::fromInteger(12));
    EXPECT_EQ(table.value("Data").toDate(), QDate(2024, 1, 31));
    EXPECT_TRUE(table.isNull("Qtde"));
    EXPECT_EQ(table.text("CalcCodigo"), "<ABC>");

    EXPECT_THROW(table.appendRow({QString("BAD")}), std::runtime_error);
    EXPECT_THROW(table.appendRow({QString("C"), {}, {}, {}, {}, {}, QString("x")}), MemTableError);
    EXPECT_THROW(table.appendRow({QString("C"), {}, QString("sim")}), MemTableError);
    EXPECT_EQ(codes(), QStringList({"A", "ABC"}));
    EXPECT_EQ(table.state(), MemTable::State::Browse);
}

}  // namespace

// A field asked for by the same text again is answered from memory; a
// text made anew each time, even one that comes to lie where another lay,
// is still answered by its own name.
TEST(NameCache, SameTextsFromMemoryOthersByTheirName)
{
    const QStringList names{"Filial", "Cpf", "CodFun"};
    int slowFinds = 0;
    core::NameCache cache;
    const auto find = [&](const QString &name) {
        return cache.find(name, [&](const QString &wanted) {
            ++slowFinds;
            for (int i = 0; i < names.size(); ++i) {
                if (names[i].compare(wanted, Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        });
    };
    const QString cpf = QStringLiteral("CPF");
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(find(cpf), 1);
        EXPECT_EQ(find(QStringLiteral("codfun")), 2);
        EXPECT_EQ(find(QStringLiteral("Nome")), -1);
        for (const char *asked : {"Filial", "Cpf", "CodFun", "Salario"})
            EXPECT_EQ(find(QString::fromLatin1(asked)), names.indexOf(QString::fromLatin1(asked)));
    }
    EXPECT_EQ(slowFinds, 7) << "each distinct name is looked for once";
    cache.clear();
    EXPECT_EQ(find(cpf), 1);
    EXPECT_EQ(slowFinds, 8);
}
