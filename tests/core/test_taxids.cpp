#include "core/TaxIds.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(TaxIds, CpfCheckDigits)
{
    for (const char *good : {"11144477735", "52998224725", "01234567890", "98765432100"})
        EXPECT_TRUE(isValidCpf(QString::fromLatin1(good))) << good;
    const char *bad[] = {
        "11144477736",  // second digit wrong
        "11144477745",  // first digit wrong
        "1114447773",   // ten digits
        "111444777350", "111.444.777-35", "1114447773a", "", "00000000000", "11111111111",
    };
    for (const char *text : bad)
        EXPECT_FALSE(isValidCpf(QString::fromLatin1(text))) << text;
}

TEST(TaxIds, CnpjCheckDigits)
{
    for (const char *good : {"12345678000195", "16513178000176", "11222333000181"})
        EXPECT_TRUE(isValidCnpj(QString::fromLatin1(good))) << good;
    for (const char *bad : {"12345678000194", "12345678000185", "1234567800019", "12.345.678/0001-95", "00000000000000",
                            "", "1234567800019X"})
        EXPECT_FALSE(isValidCnpj(QString::fromLatin1(bad))) << bad;
}

}  // namespace

TEST(TaxIds, PrintedForms)
{
    EXPECT_EQ(core::formattedCpf("01234567890"), "012.345.678-90");
    EXPECT_EQ(core::formattedCnpj("12345678000195"), "12.345.678/0001-95");
    // Anything else is shown as the payroll holds it, never cut or padded.
    EXPECT_EQ(core::formattedCpf("1234567890"), "1234567890");
    EXPECT_EQ(core::formattedCnpj("12.345.678/0001-95"), "12.345.678/0001-95");
    EXPECT_EQ(core::formattedCpf(""), "");
}
