// The rules of the event that need no base: the cause map of Table 19, the
// notice projection and the event Ids.
#include "esocial/CauseMap.h"
#include "esocial/EventIds.h"
#include "esocial/NoticeProjection.h"
#include "termination/CaseInputs.h"

#include "support/QStringPrinter.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

TEST(CauseMap, EveryCauseOfThePageHasItsCode)
{
    struct Case {
        const char *cause;
        const char *code;
    };
    const Case cases[] = {{"SJ2", "02"}, {"JC2", "01"}, {"RA2", "03"}, {"RA1", "04"}, {"CR0", "05"},
                          {"PD0", "06"}, {"SJ1", "07"}, {"FE1", "09"}, {"FT1", "10"}, {"RI2", "17"},
                          {"FM0", "27"}, {"R1 ", "33"}, {"FE2", "48"}};
    for (const Case &c : cases) {
        const esocial::MotiveChoice choice = esocial::motiveFor(c.cause, d(14, 7, 2023));
        EXPECT_EQ(choice.code, c.code) << c.cause;
        EXPECT_TRUE(choice.refusal.isEmpty()) << c.cause;
    }
    // Each item of the page's list, cut as the writers cut it, is mapped.
    for (const QString &item : termination::causeItems())
        EXPECT_FALSE(esocial::motiveFor(item.left(3), d(14, 7, 2023)).code.isEmpty()) << item.toStdString();
}

TEST(CauseMap, UnknownCausesAndCodesOutsideTheirDatesAreRefusedByName)
{
    const esocial::MotiveChoice unknown = esocial::motiveFor("XX9", d(14, 7, 2023));
    EXPECT_TRUE(unknown.code.isEmpty());
    EXPECT_EQ(unknown.refusal, "a causa \"XX9\" não tem motivo de desligamento no eSocial (Tabela 19)");
    EXPECT_FALSE(esocial::motiveFor("", d(14, 7, 2023)).refusal.isEmpty());
    EXPECT_FALSE(esocial::motiveFor("sj2", d(14, 7, 2023)).refusal.isEmpty());  // codes are exact

    // The agreement of art. 484-A (code 33) exists from 11/11/2017.
    const esocial::MotiveChoice early = esocial::motiveFor("R1", d(10, 11, 2017));
    EXPECT_TRUE(early.code.isEmpty());
    EXPECT_EQ(early.refusal,
              "a causa R1 corresponde ao motivo de desligamento 33 (Tabela 19), que vale de "
              "11/11/2017 em diante; a data de afastamento é 10/11/2017");
    EXPECT_EQ(esocial::motiveFor("R1", d(11, 11, 2017)).code, "33");
    // Nothing before the eSocial began.
    EXPECT_TRUE(esocial::motiveFor("SJ2", d(31, 12, 2013)).code.isEmpty());
}

TEST(NoticeProjection, ThirtyDaysAndThreeForEachFullYearUpToNinety)
{
    struct Case {
        const char *name;
        QDate admission;
        QDate reference;
        int days;
    };
    const Case cases[] = {
        {"months only", d(5, 3, 2023), d(20, 9, 2023), 30},
        {"a day short of a year", d(10, 5, 2022), d(9, 5, 2023), 30},
        {"one full year", d(10, 5, 2022), d(10, 5, 2023), 33},
        {"four years", d(10, 5, 2019), d(14, 6, 2023), 42},
        {"twenty years", d(1, 1, 2003), d(1, 1, 2023), 90},
        {"thirty years", d(1, 1, 1990), d(1, 1, 2023), 90},
    };
    for (const Case &c : cases)
        EXPECT_EQ(esocial::lawfulNoticeDays(c.admission, c.reference), c.days) << c.name;
    // The start day is not counted, the last one is.
    EXPECT_EQ(esocial::projectedNoticeEnd(d(1, 3, 2023), 30), d(31, 3, 2023));
    EXPECT_EQ(esocial::projectedNoticeEnd(d(14, 6, 2023), 42), d(26, 7, 2023));
}

TEST(EventIds, FormatAndUniquenessWithinASecond)
{
    QDateTime now(d(14, 7, 2023), QTime(9, 5, 7));
    esocial::EventIds ids([&now] { return now; });
    const QString first = ids.next("11444777");
    EXPECT_EQ(first, "ID1114447770000002023071409050700001");
    EXPECT_EQ(first.size(), 36);
    QSet<QString> seen{first};
    for (int i = 0; i < 50; ++i)
        seen.insert(ids.next("11444777"));
    EXPECT_EQ(seen.size(), 51);
    EXPECT_EQ(ids.next("11444777"), "ID1114447770000002023071409050700052");

    now = now.addSecs(1);
    EXPECT_EQ(ids.next("11444777"), "ID1114447770000002023071409050800001");
    // A clock set back goes on from where that second stood.
    now = now.addSecs(-1);
    EXPECT_EQ(ids.next("11444777"), "ID1114447770000002023071409050700053");
}

}  // namespace

namespace {

// A program run right after another never meets its Ids again: the
// program's source starts in a second of its own.
TEST(EventIds, TheProgramsSourceStartsInASecondOfItsOwn)
{
    const QString before = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
    const QString first = esocial::EventIds::program().next("11444777");
    EXPECT_GT(first.mid(17, 14), before);
    EXPECT_EQ(first.right(5), "00001");
    EXPECT_EQ(esocial::EventIds::program().next("11444777").left(31), first.left(31));
}

}  // namespace
