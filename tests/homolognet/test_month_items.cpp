// The month query as the writer runs it on a company base: the items of
// each month asked, for the employee bound, with QDadosSalarios left on the
// last month read (the case page's grid shows it after the writing).
#include "homolognet/MonthItems.h"
#include "homolognet/MonthItemsInPlace.h"

#include "payroll/Database.h"
#include "payroll/Dataset.h"
#include "support/CaseBase.h"
#include "support/PxTables.h"
#include "support/QStringPrinter.h"
#include "termination/CaseQueries.h"
#include "tools/DemoBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using homolognet::MonthItem;

namespace {

class MonthQueryOnBase : public casefixture::BaseTest { };

TEST_F(MonthQueryOnBase, ReadsEachMonthAskedAndLeavesTheQueryOnTheLast)
{
    payroll::Query QDadosSalarios;
    const homolognet::MonthQuery query = homolognet::monthQueryOf(QDadosSalarios, folder, "010036");

    // June: the salary; the discount of that month is not a month item.
    const QVector<MonthItem> june = query("062023");
    ASSERT_EQ(june.size(), 1);
    EXPECT_EQ(june[0].code, "001");
    EXPECT_EQ(june[0].value, core::Money::fromInteger(3000));
    EXPECT_EQ(june[0].rubricaOficial, "S");

    const QVector<MonthItem> july = query("072023");
    ASSERT_EQ(july.size(), 1);
    EXPECT_EQ(july[0].code, "150");
    EXPECT_EQ(july[0].value, core::Money::fromInteger(200));
    EXPECT_EQ(july[0].rubricaOficial, "N");
    EXPECT_EQ(july[0].rubricaDesc, "Gratificação");
    EXPECT_EQ(july[0].incFgts, "1");
    ASSERT_EQ(QDadosSalarios.rowCount(), 1);
    EXPECT_EQ(QDadosSalarios.text("HOMOLOGNET"), "150");

    EXPECT_TRUE(query("011999").isEmpty());
    EXPECT_EQ(QDadosSalarios.rowCount(), 0);
}

TEST_F(MonthQueryOnBase, ReadsOnlyTheBoundEmployee)
{
    payroll::Query QDadosSalarios;
    EXPECT_TRUE(homolognet::monthQueryOf(QDadosSalarios, folder, "000020")("062023").isEmpty());
    EXPECT_TRUE(homolognet::monthItemsInPlace(folder, "000020")("062023").isEmpty());
}

// The table the month query's plan loops over first.
QString outerTableOf(const QString &folder)
{
    const termination::SqlText sql = termination::monthEntriesSql("000001", "012024");
    const auto plan = payroll::openQuery(folder, QStringList{"EXPLAIN QUERY PLAN"} + sql.lines, sql.params);
    return plan->text("detail").section(' ', 1, 1);
}

// Rewrites a table of the folder with its rows changed, keyless (in the
// rows' order).
void rewrite(const QString &folder, const QString &file, const QString &table,
             const std::function<void(QVector<payroll::Row> &)> &change)
{
    const QVector<fixture::Column> columns = fixture::columnsOf(table);
    QVector<payroll::Row> rows;
    {
        payroll::Table t(table);
        t.setFolder(folder);
        t.open();
        for (t.first(); !t.eof(); t.next()) {
            payroll::Row row;
            for (const fixture::Column &column : columns)
                row.append(t.value(column.name));
            rows.append(row);
        }
    }
    change(rows);
    QFile::remove(QDir(folder).filePath(QFileInfo(file).completeBaseName() + ".PX"));
    QFile::remove(QDir(folder).filePath(QFileInfo(file).completeBaseName() + ".px"));
    fixture::writeTable(QDir(folder).filePath(file), columns, rows);
}

// Pay items whose codes run against their own order and the entries', two
// items sharing a code, one item without a code and a code left empty.
void shuffleCodes(const QString &folder)
{
    rewrite(folder, "HISTFP.DB", "HISTFP", [](QVector<payroll::Row> &items) {
        constexpr int kHomolognet = 2;
        QVector<QVariant> codes;
        for (const payroll::Row &item : std::as_const(items))
            codes.append(item[kHomolognet]);
        std::reverse(codes.begin(), codes.end());
        for (int i = 0; i < items.size(); ++i)
            items[i][kHomolognet] = codes[i];
        items[1][kHomolognet] = items[2][kHomolognet];
        items[3][kHomolognet] = QVariant();
        std::reverse(items.begin(), items.end());
    });
    rewrite(folder, "TabRubricas.DB", "TABRUBRICAS", [](QVector<payroll::Row> &codes) {
        payroll::Row empty = codes.first();
        empty[0] = QVariant();
        codes.append(empty);
    });
}

// Every month of the employees as the query answers it, on the demo
// company (the plan loops over the entries first) and on a generated base
// (its many entries put the Homolognet codes first; one employee in 25;
// the codes shuffled): the same items in the same order, months without
// entries too.
TEST(MonthItemsInPlace, AreTheMonthQuerysRowsInItsOrder)
{
    QTemporaryDir demoBase, largeBase;
    const QDir data(QStringLiteral(QUIRAVO_DATA_DIR));
    demo::writeCompany(data.filePath("demo/EMP01"), data.filePath("reference"), demoBase.path());
    demo::writeLargeBase(largeBase.path(), 500, 2);
    shuffleCodes(largeBase.path());
    struct Base {
        QString folder;
        const char *outer;
        int everyNth;
    };
    for (const auto &[folder, outer, everyNth] :
         {Base{demoBase.path(), "Ocorrenc", 1}, Base{largeBase.path(), "Tabrubricas", 25}}) {
        EXPECT_EQ(outerTableOf(folder), outer);
        const auto employees = payroll::openQuery(folder, {"SELECT CODFUN FROM Cadfun"});
        const auto months = payroll::openQuery(folder, {"SELECT DISTINCT OCORRANO, OCORRMES FROM Ocorrenc"});
        int items = 0;
        for (employees->first(); !employees->eof(); employees->next()) {
            if (employees->recNo() % everyNth != 0)
                continue;
            const QString code = employees->text("CODFUN");
            payroll::Query QDadosSalarios;
            const homolognet::MonthQuery byQuery = homolognet::monthQueryOf(QDadosSalarios, folder, code);
            const homolognet::MonthQuery inPlace = homolognet::monthItemsInPlace(folder, code);
            for (months->first(); !months->eof(); months->next()) {
                const QString mesAno = months->text("OCORRMES") + months->text("OCORRANO");
                const QVector<MonthItem> expected = byQuery(mesAno);
                EXPECT_EQ(inPlace(mesAno), expected) << code.toStdString() << " " << mesAno.toStdString();
                items += int(expected.size());
            }
            EXPECT_TRUE(inPlace("011900").isEmpty());
        }
        EXPECT_GT(items, 100) << folder.toStdString();
    }
}

}  // namespace
