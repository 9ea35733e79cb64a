#include "core/Locale.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// A bare Linux box (C/POSIX) must give the operators their pt_BR settings.
// The system locale is read once, so the environment is set before anything
// asks for it; this file pins nothing.
TEST(RegionalLocale, CLocaleMeansPtBrAndTestsMayOverride)
{
    qputenv("LC_ALL", "C");
    ASSERT_EQ(QLocale::system().language(), QLocale::C);
    EXPECT_EQ(core::regionalLocale().name(), QStringLiteral("pt_BR"));
    EXPECT_EQ(core::decimalSeparator(), QChar(','));
    EXPECT_EQ(core::groupSeparator(), QChar('.'));

    core::setRegionalLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(core::regionalLocale().name(), QStringLiteral("en_US"));
    EXPECT_EQ(core::decimalSeparator(), QChar('.'));
    EXPECT_EQ(core::groupSeparator(), QChar(','));
}

}  // namespace
