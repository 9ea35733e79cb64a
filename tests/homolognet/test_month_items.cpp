// The month query as the writer runs it on a company base: the items of
// each month asked, for the employee bound, with QDadosSalarios left on the
// last month read (the case page's grid shows it after the writing).
#include "homolognet/MonthItems.h"

#include "payroll/Dataset.h"
#include "support/CaseBase.h"
#include "support/QStringPrinter.h"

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
}

}  // namespace
