// The main of every test executable: GoogleTest on an application object,
// offscreen, with the regional settings pinned to pt_BR.

#include "core/Locale.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

void pinPtBr()
{
    core::setRegionalLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Pins pt_BR again before each test, so a test that switches the locale to
// check another one leaves nothing behind for the next.
class PtBrEveryTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { pinPtBr(); }
};

}  // namespace

int main(int argc, char **argv)
{
    // ctest sets the offscreen platform; a test run by hand (or listed by
    // the build) must not need a screen either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    pinPtBr();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PtBrEveryTest);
    return RUN_ALL_TESTS();
}
