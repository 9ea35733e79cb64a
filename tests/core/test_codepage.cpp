#include "core/CodePage.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using core::CodePage;

namespace {

QByteArray everyByte()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

TEST(CodePage, EveryPageRoundTripsEveryByte)
{
    // Windows-1252's unassigned bytes too: a payroll text must survive a write-back.
    for (CodePage page : {CodePage::Latin1, CodePage::Windows1252, CodePage::Cp850}) {
        const QString text = core::decode(everyByte(), page);
        ASSERT_EQ(text.size(), 256);
        EXPECT_FALSE(text.contains(QChar(0xFFFD)));
        bool ok = false;
        EXPECT_EQ(core::encode(text, page, &ok), everyByte());
        EXPECT_TRUE(ok);
    }
}

struct CharCase {
    char16_t unicode;
    int latin1;  // -1: not in the page
    int windows1252;
    int cp850;
};

TEST(CodePage, KnownCharacters)
{
    const CharCase cases[] = {
        {u'A', 0x41, 0x41, 0x41}, {u'ç', 0xE7, 0xE7, 0x87}, {u'Ç', 0xC7, 0xC7, 0x80}, {u'ã', 0xE3, 0xE3, 0xC6},
        {u'Ã', 0xC3, 0xC3, 0xC7}, {u'õ', 0xF5, 0xF5, 0xE4}, {u'Ê', 0xCA, 0xCA, 0xD2}, {u'º', 0xBA, 0xBA, 0xA7},
        {u'€', -1, 0x80, -1},     {u'“', -1, 0x93, -1},     {u'–', -1, 0x96, -1},     {u'Œ', -1, 0x8C, -1},
        {u'ƒ', -1, 0x83, 0x9F},   {u'─', -1, -1, 0xC4},     {0x0080, 0x80, -1, -1},   {u'Ā', -1, -1, -1},
    };
    for (const auto &c : cases) {
        const QChar ch(c.unicode);
        const std::pair<CodePage, int> pages[] = {
            {CodePage::Latin1, c.latin1}, {CodePage::Windows1252, c.windows1252}, {CodePage::Cp850, c.cp850}};
        for (const auto &[page, byte] : pages) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(c.unicode) << " page " << int(page));
            EXPECT_EQ(core::canEncode(ch, page), byte >= 0);
            bool ok = false;
            const QByteArray encoded = core::encode(QString(ch), page, &ok);
            EXPECT_EQ(ok, byte >= 0);
            EXPECT_EQ(encoded, QByteArray(1, byte >= 0 ? char(byte) : '?'));
            if (byte >= 0) {
                EXPECT_EQ(core::decode(encoded, page), QString(ch));
            }
        }
    }
}

TEST(CodePage, PortugueseTextRoundTrips)
{
    const QString text = QStringLiteral("AÇÃO RESCISÓRIA - São João, nº 10 (PÁTIO)");
    for (CodePage page : {CodePage::Latin1, CodePage::Windows1252, CodePage::Cp850}) {
        bool ok = false;
        const QByteArray bytes = core::encode(text, page, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(bytes.size(), text.size());
        EXPECT_EQ(core::decode(bytes, page), text);
    }
}

TEST(CodePage, UnencodableCharactersBecomeOneQuestionMarkEach)
{
    const QString text = QStringLiteral("a\U0001F600b\u4E2Dc");  // emoji outside the BMP, then a CJK ideograph
    bool ok = true;
    EXPECT_EQ(core::encode(text, CodePage::Windows1252, &ok), QByteArray("a?b?c"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(core::encode(text, CodePage::Cp850), QByteArray("a?b?c"));
    EXPECT_FALSE(core::canEncode(text.at(1), CodePage::Latin1));  // half of a surrogate pair
    EXPECT_TRUE(core::decode(QByteArray(), CodePage::Cp850).isEmpty());
    EXPECT_TRUE(core::encode(QString(), CodePage::Cp850).isEmpty());
}

}  // namespace
