// Value forms and the text encoding of the Homolognet file.
#include "homolognet/LineWriter.h"
#include "homolognet/ValueForms.h"
#include "homolognet/XmlText.h"

#include "core/DateText.h"
#include <QBuffer>

#include <gtest/gtest.h>

using namespace homolognet;

namespace {

class ValueForms : public ::testing::Test { };

core::Money money(const char *text)
{
    return *core::Money::parse(QString::fromUtf8(text));
}

}  // namespace

TEST(XmlText, EscapesOnlyTheThreeMarkupCharacters)
{
    EXPECT_EQ(escapeCharacterData("A & B <C> \"d\" 'e'"), "A &amp; B &lt;C&gt; \"d\" 'e'");
    EXPECT_EQ(escapeCharacterData("&amp;"), "&amp;amp;");  // a value is never taken for markup
    EXPECT_EQ(escapeCharacterData(""), "");
}

TEST(XmlText, WritesLatin1BytesAndReferencesForTheRest)
{
    struct Row {
        const char *name;
        QString text;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"ascii", "ABC 123", "ABC 123"},
        {"latin1 letters", QStringLiteral("JOÃO ç º"), QByteArray("JO\xC3O \xE7 \xBA")},
        {"euro sign", QStringLiteral("R€"), "R&#8364;"},
        {"polish letter", QStringLiteral("Łódź"), QByteArray("&#321;\xF3" "d&#378;")},
        {"outside the BMP", QString::fromUcs4(U"a\U0001F600b"), "a&#128512;b"},
        {"tab kept", "a\tb", "a\tb"},
        {"control character", QString("a") + QChar(0x01) + "b", "a?b"},
        {"lone surrogate", QString("a") + QChar(0xD800) + "b", "a?b"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(encodeLatin1(row.text), row.bytes) << row.name;
}

TEST(LineWriter, IndentsEndsWithCrLfAndEscapesValues)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    LineWriter out(buffer);
    out.line(0, "<A>");
    out.value(4, "NORazaoSocial", "M & M");
    out.value({12, 2}, "PCPensaoAlimenticiaFGTS", "0.00");
    out.value(8, "NREndereco", "");
    EXPECT_EQ(buffer.data(), QByteArray("<A>\r\n"
                                        "    <NORazaoSocial>M &amp; M</NORazaoSocial>\r\n"
                                        "            \t\t<PCPensaoAlimenticiaFGTS>0.00</PCPensaoAlimenticiaFGTS>\r\n"
                                        "        <NREndereco></NREndereco>\r\n"));
    EXPECT_EQ(out.linesWritten(), 4);
}

TEST(LineWriter, ReportsARefusedWrite)
{
    QBuffer buffer;  // never opened: every write fails
    LineWriter out(buffer);
    EXPECT_THROW(out.line(0, "<A>"), WriteError);
}

TEST_F(ValueForms, Dates)
{
    EXPECT_EQ(forms::date("05/03/1980", "DTNascimento"), "19800305");
    EXPECT_EQ(forms::date("31/12/2023", "x"), "20231231");
    for (const char *bad : {"", "  /  /    ", "31/02/2023", "5/3/1980", "12/13/2020", "1a/03/1980"}) {
        try {
            forms::date(QString::fromUtf8(bad), "DbeDataNascFuncionario");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const core::DateError &e) {
            EXPECT_NE(std::string(e.what()).find("DbeDataNascFuncionario"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ValueForms, Decimals)
{
    struct Row {
        const char *amount;
        const char *expected;
    };
    const Row rows[] = {
        {"1234,5678", "1234.57"}, {"12,5", "12.50"}, {"0", "0.00"}, {"0,004", "0.00"}, {"0,005", "0.01"},
        {"-3,456", "-3.46"}, {"1.234.567,89", "1234567.89"}, {"0,5", "0.50"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(forms::decimal(money(row.amount)), row.expected) << row.amount;
}

TEST_F(ValueForms, PaddedCodePostalFlag)
{
    EXPECT_EQ(forms::padded("12345678000195", 14), "12345678000195");
    EXPECT_EQ(forms::padded("12345678901", 12), "123456789010");
    EXPECT_EQ(forms::padded("12345678901", 14), "12345678901000");
    EXPECT_EQ(forms::padded("123456789012345", 14), "123456789012345");  // never cut
    EXPECT_EQ(forms::padded("", 3), "000");

    EXPECT_EQ(forms::code("SJ2 - Despedida sem justa causa, pelo empregador", 3), "SJ2");
    EXPECT_EQ(forms::code("R1 - Ddemissão por acordo", 3), "R1 ");
    EXPECT_EQ(forms::code("01 - Empregado", 2), "01");
    EXPECT_EQ(forms::code("", 3), "");

    EXPECT_EQ(forms::postal("01310-100"), "01310100");
    EXPECT_EQ(forms::postal("1-2-3"), "12-3");
    EXPECT_EQ(forms::postal("01310100"), "01310100");

    EXPECT_EQ(forms::flag(true), "1");
    EXPECT_EQ(forms::flag(false), "2");
}

TEST_F(ValueForms, GeneralNumberKeepsTheRegionalSeparator)
{
    EXPECT_EQ(forms::generalNumber(money("2")), "2");
    EXPECT_EQ(forms::generalNumber(money("1,5")), "1,5");
    EXPECT_EQ(forms::generalNumber(money("0")), "0");
    EXPECT_EQ(forms::generalNumber(money("1,23456")), "1,2346");
}

TEST_F(ValueForms, NumberEditValues)
{
    EXPECT_EQ(forms::numberValue("", "i_NRFaltas"), core::Money());
    EXPECT_EQ(forms::numberValue("12,5", "x"), money("12,5"));
    EXPECT_EQ(forms::numberValue("1.234,50", "x"), money("1234,5"));
    try {
        forms::numberValue("doze", "i_PCPensaoAlimenticiaTRCT");
        ADD_FAILURE() << "accepted a word";
    } catch (const forms::NumberError &e) {
        EXPECT_NE(std::string(e.what()).find("i_PCPensaoAlimenticiaTRCT"), std::string::npos);
    }
}
