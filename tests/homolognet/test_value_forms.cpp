// Value forms and the text encoding of the Homolognet file.
#include "homolognet/LineWriter.h"
#include "homolognet/ValueForms.h"
#include "homolognet/XmlText.h"

#include "termination/CaseInputs.h"

#include "core/DateText.h"
#include "support/QStringPrinter.h"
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

TEST(XmlText, EscapesMarkupAndLineBreakCharacters)
{
    EXPECT_EQ(escapeCharacterData("A & B <C> \"d\" 'e'"), "A &amp; B &lt;C&gt; \"d\" 'e'");
    EXPECT_EQ(escapeCharacterData("a\r\nb\tc\nd\re"), "a&#13;&#10;b&#9;c&#10;d&#13;e");
    // Other control characters are left to the encoding, which writes "?".
    const QString control = QString("a") + QChar(0x01) + "b";
    EXPECT_EQ(escapeCharacterData(control), control);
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
        {"polish letter", QStringLiteral("Łódź"),
         QByteArray("&#321;\xF3"
                    "d&#378;")},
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
    EXPECT_EQ(buffer.data(),
              QByteArray("<A>\r\n"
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
        {"1234,5678", "1234.57"},
        {"12,5", "12.50"},
        {"0", "0.00"},
        {"0,004", "0.00"},
        {"0,005", "0.01"},
        {"-3,456", "-3.46"},
        {"1.234.567,89", "1234567.89"},
        {"0,5", "0.50"},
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

// Number and money edit texts through the input check (CaseInputs::apply,
// as the CLI's --input and the page use it) and the writer's two forms: the
// same texts pass, the same texts fail, with the same message.
TEST_F(ValueForms, EditTextsThroughTheCheckAndTheWriter)
{
    struct Row {
        const char *name;
        const char *text;
        const char *decimal;  // VLValeTransporte (money edit); nullptr: refused
        const char *general;  // NRFaltas (number edit)
    };
    const Row rows[] = {
        {"regional", "1.234,56", "1234.56", "1234,56"},
        {"no grouping", "1234,56", "1234.56", "1234,56"},
        {"plain point", "1234.56", "1234.56", "1234,56"},
        {"grouped integer", "1.234", "1234.00", "1234"},
        {"negative", "-3,5", "-3.50", "-3,5"},
        {"currency symbol", "R$ 1.234,56", "1234.56", "1234,56"},
        {"empty", "", "0.00", "0"},
        {"blank", "   ", "0.00", "0"},
        {"largest", "922.337.203.685.477,49", "922337203685477.49", "922337203685477,49"},
        // Rounded once from the digits typed, halves away from zero.
        {"five decimals below half a cent", "0,004995", "0.00", "0,005"},
        {"just below half a cent", "0,0049999", "0.00", "0,005"},
        {"half a cent", "0,005", "0.01", "0,005"},
        {"half a cent negative", "-0,005", "-0.01", "-0,005"},
        {"half a cent, odd cent below", "0,025", "0.03", "0,025"},
        {"half a cent a double misses", "2,675", "2.68", "2,675"},
        {"half at the fifth decimal", "1,23455", "1.23", "1,2346"},
        {"below half at the fifth decimal", "1,234549", "1.23", "1,2345"},
        // Refused.
        {"exponent", "1e3", nullptr, nullptr},
        {"exponent capital", "1E3", nullptr, nullptr},
        {"huge exponent", "1e308", nullptr, nullptr},
        {"not a number", "nan", nullptr, nullptr},
        {"infinity", "inf", nullptr, nullptr},
        {"hexadecimal", "0x10", nullptr, nullptr},
        {"word", "doze", nullptr, nullptr},
        {"sign alone", "-", nullptr, nullptr},
        {"repeated comma", "1,2,3", nullptr, nullptr},
        {"grouping after the decimals", "1,234.5", nullptr, nullptr},
        {"misplaced grouping", "12.34,5", nullptr, nullptr},
        {"16 digits", "1234567890123456", nullptr, nullptr},
        {"17 digits", "12345678901234567", nullptr, nullptr},
        {"rounds past the largest", "922337203685477,5", nullptr, nullptr},
    };
    const QString money = QStringLiteral("i_VLValeTransporte");
    const QString number = QStringLiteral("i_NRFaltas");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = QString::fromUtf8(row.text);
        termination::CaseInputs inputs;
        const QString moneyCheck = inputs.apply(money, text);
        const QString numberCheck = inputs.apply(number, text);
        EXPECT_EQ(moneyCheck.isEmpty(), row.decimal != nullptr) << moneyCheck.toStdString();
        EXPECT_EQ(numberCheck.isEmpty(), row.general != nullptr) << numberCheck.toStdString();
        try {
            EXPECT_EQ(forms::decimalOfEdit(text, money), QString::fromUtf8(row.decimal));
            EXPECT_TRUE(row.decimal);
        } catch (const forms::NumberError &e) {
            EXPECT_FALSE(row.decimal) << e.what();
            EXPECT_EQ(QString::fromUtf8(e.what()), moneyCheck);
        }
        try {
            EXPECT_EQ(forms::generalNumberOfEdit(text, number), QString::fromUtf8(row.general));
            EXPECT_TRUE(row.general);
        } catch (const forms::NumberError &e) {
            EXPECT_FALSE(row.general) << e.what();
            EXPECT_EQ(QString::fromUtf8(e.what()), numberCheck);
        }
    }
}

TEST_F(ValueForms, RefusedEditTextNamesItsControl)
{
    try {
        forms::decimalOfEdit("1e3", "i_PCPensaoAlimenticiaTRCT");
        ADD_FAILURE() << "accepted an exponent";
    } catch (const forms::NumberError &e) {
        EXPECT_STREQ(e.what(), "Número inválido para i_PCPensaoAlimenticiaTRCT: \"1e3\" (use, por exemplo, 12,5).");
    }
    try {
        forms::decimalOfEdit("99999999999999999999", "eSalarioLiqMesAnteriorResc");
        ADD_FAILURE() << "accepted 20 digits";
    } catch (const forms::NumberError &e) {
        EXPECT_STREQ(e.what(),
                     "Valor fora da faixa para eSalarioLiqMesAnteriorResc: \"99999999999999999999\" (o "
                     "máximo é 922.337.203.685.477).");
    }
}
