#include "core/MemTableModel.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using core::FieldType;
using core::MemTable;
using core::MemTableModel;
using core::Money;

namespace {

QStringList g_modelWarnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_modelWarnings << message;
}

class MemTableModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.open();
        model.setEditable(true);
    }

    void addRow(const QString &year, const QVariant &paid, const QVariant &amount, const QVariant &date)
    {
        table.append();
        table.setValue("Ano", year);
        table.setValue("Pago", paid);
        table.setValue("Valor", amount);
        table.setValue("Data", date);
        table.post();
    }

    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, column), role).toString();
    }

    MemTable table{QStringLiteral("JvTeste"),
                   {{"Ano", FieldType::Text, 4},
                    {"Pago", FieldType::Boolean},
                    {"Valor", FieldType::Currency},
                    {"Data", FieldType::Date},
                    {"CalcAno", FieldType::Text, 10,
                     [](const MemTable &t, int row) { return QVariant("ano " + t.valueAt(row, "Ano").toString()); }}}};
    MemTableModel model{
        &table,
        {{"Ano", "Ano"}, {"Pago", "13salarioPago"}, {"Valor", "ValorPago"}, {"Data", "Data"}, {"CalcAno", "Desc"}}};
};

TEST_F(MemTableModelTest, ShowsRowsColumnsAndTitles)
{
    addRow("2023", true, QVariant::fromValue(Money::fromUnits(12345678)), QDate(2023, 12, 20));
    addRow("2024", false, 0.5, QVariant());
    addRow("2025", QVariant(), QVariant(), QVariant());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "13salarioPago");

    struct Case {
        int row, column;
        QString display, edit;
    } cases[] = {
        {0, 0, "2023", "2023"},
        {0, 1, "SIM", "SIM"},
        {1, 1, "NÃO", "NÃO"},
        {2, 1, "", ""},
        {0, 2, "1.234,5678", "1234,5678"},
        {1, 2, "0,50", "0,5"},
        {2, 2, "", ""},
        {0, 3, "20/12/2023", "20/12/2023"},
        {1, 3, "", ""},
        {0, 4, "ano 2023", "ano 2023"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(cell(c.row, c.column), c.display);
        EXPECT_EQ(cell(c.row, c.column, Qt::EditRole), c.edit);
    }
}

TEST_F(MemTableModelTest, EditsAreParsedAndBadTextIsRefused)
{
    addRow("2023", false, 10, QDate(2023, 1, 1));
    struct Case {
        int column;
        QString typed;
        bool accepted;
        QVariant stored;
    } cases[] = {
        {0, "199912", true, QString("1999")},
        {1, "sim", true, true},
        {1, "NÃO", true, false},
        {1, "talvez", false, false},
        {2, "1.234,56", true, QVariant::fromValue(Money::fromUnits(12345600))},
        {2, "abc", false, QVariant::fromValue(Money::fromUnits(12345600))},
        {2, "", true, QVariant()},
        {3, "29/02/2024", true, QDate(2024, 2, 29)},
        {3, "31/02/2023", false, QDate(2024, 2, 29)},
        {3, "  /  /    ", true, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(model.setData(model.index(0, c.column), c.typed), c.accepted);
        EXPECT_EQ(table.valueAt(0, c.column), c.stored);  // the first columns show the fields in order
        EXPECT_EQ(table.state(), MemTable::State::Browse);
    }
}

TEST_F(MemTableModelTest, CalculatedColumnsAndReadOnlyGridsRefuseEdits)
{
    addRow("2023", false, 10, QVariant());
    EXPECT_FALSE(model.flags(model.index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 4), "x"));
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    model.setEditable(false);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), "2024"));
    EXPECT_EQ(table.valueAt(0, "Ano").toString(), "2023");
}

TEST_F(MemTableModelTest, ModelSignalsFollowTheTable)
{
    g_modelWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    {
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        addRow("2023", true, 1, QVariant());
        addRow("2024", true, 2, QVariant());
        table.first();
        table.insert();  // before row 0
        table.setValue("Ano", "2022");
        table.post();
        ASSERT_EQ(inserted.size(), 3);
        EXPECT_EQ(inserted[0][1].toInt(), 0);
        EXPECT_EQ(inserted[1][1].toInt(), 1);
        EXPECT_EQ(inserted[2][1].toInt(), 0);
        EXPECT_EQ(cell(0, 0), "2022");
        EXPECT_FALSE(changed.isEmpty());

        table.setCurrentRow(1);
        table.remove();
        table.insert();
        table.cancel();
        ASSERT_EQ(removed.size(), 2);
        EXPECT_EQ(removed[0][1].toInt(), 1);
        EXPECT_EQ(removed[1][1].toInt(), 1);
        EXPECT_EQ(model.rowCount(), 2);
        EXPECT_EQ(cell(1, 0), "2024");

        table.close();
        EXPECT_EQ(reset.size(), 1);
        EXPECT_EQ(model.rowCount(), 0);
        table.open();
        addRow("2025", false, 3, QVariant());
        EXPECT_EQ(model.rowCount(), 1);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_modelWarnings.isEmpty()) << g_modelWarnings.join('\n').toStdString();
}

}  // namespace
