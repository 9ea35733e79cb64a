#include "CodePage.h"

#include <QList>

#include <array>

namespace core {

namespace {

constexpr char16_t kNoChar = 0xFFFD;

// Windows-1252 differs from ISO-8859-1 only in 0x80-0x9F. Its five unassigned
// bytes map to the C1 controls of the same value, as Windows itself does, so
// a payroll text holding one is written back unchanged.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// CP850 (DOS Latin-1), bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

char16_t toUnicode(unsigned char byte, CodePage page)
{
    if (byte < 0x80)
        return byte;
    switch (page) {
    case CodePage::Latin1: return byte;
    case CodePage::Windows1252: return byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t(byte);
    case CodePage::Cp850: return kCp850High[byte - 0x80];
    }
    return kNoChar;
}

// The byte for a code point, or -1 when the page has none.
int fromUnicode(char32_t codePoint, CodePage page)
{
    if (codePoint < 0x80)
        return int(codePoint);
    switch (page) {
    case CodePage::Latin1: return codePoint <= 0xFF ? int(codePoint) : -1;
    case CodePage::Windows1252:
        if (codePoint >= 0xA0 && codePoint <= 0xFF)
            return int(codePoint);
        for (int i = 0; i < int(kWindows1252High.size()); ++i) {
            if (kWindows1252High[i] == codePoint)
                return 0x80 + i;
        }
        return -1;
    case CodePage::Cp850:
        for (int i = 0; i < int(kCp850High.size()); ++i) {
            if (kCp850High[i] == codePoint)
                return 0x80 + i;
        }
        return -1;
    }
    return -1;
}

}  // namespace

QString decode(const QByteArray &bytes, CodePage page)
{
    // One character per byte, written in place: appending each one costs
    // more than the look-up.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char byte : bytes)
        *out++ = QChar(toUnicode(static_cast<unsigned char>(byte), page));
    return text;
}

QByteArray encode(const QString &text, CodePage page, bool *ok)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool all = true;
    // By code point, so that a character outside the BMP becomes one '?', not two.
    for (char32_t codePoint : text.toUcs4()) {
        const int byte = fromUnicode(codePoint, page);
        if (byte < 0) {
            all = false;
            bytes.append('?');
        } else {
            bytes.append(char(byte));
        }
    }
    if (ok)
        *ok = all;
    return bytes;
}

bool canEncode(QChar c, CodePage page)
{
    return !c.isSurrogate() && fromUnicode(c.unicode(), page) >= 0;
}

}  // namespace core
