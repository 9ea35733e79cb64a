// The main of every test executable: GoogleTest on an application object,
// offscreen, with the regional settings pinned to pt_BR. Built three times,
// once per kind of application (QUIRAVO_TEST_APPLICATION): Core for logic,
// Gui for what draws, Widgets for windows.

#include "core/Locale.h"

#include <QCoreApplication>
#ifdef QT_GUI_LIB
#include <QGuiApplication>
#endif
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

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
    QUIRAVO_TEST_APPLICATION application(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PtBrEveryTest);
    return RUN_ALL_TESTS();
}
