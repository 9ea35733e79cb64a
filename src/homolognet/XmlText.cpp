#include "homolognet/XmlText.h"

#include <algorithm>

namespace homolognet {

QString escapeCharacterData(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        // Raw, a line break would split the element over two lines (and a
        // parser would read CR LF as LF); a reference keeps the character.
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\t': out += QLatin1String("&#9;"); break;
        default: out += c;
        }
    }
    return out;
}

bool isPlainCharacterData(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t code = c.unicode();
        return code >= 0x20 && code <= 0xFF && code != '&' && code != '<' && code != '>';
    });
}

namespace {

bool allowedInXml(char32_t code)
{
    if (code < 0x20)
        return code == 0x09 || code == 0x0A || code == 0x0D;
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;  // only reached for a lone surrogate
    return code != 0xFFFE && code != 0xFFFF;
}

}  // namespace

QByteArray encodeLatin1(const QString &line)
{
    // Most lines are Latin-1 text without control characters: one
    // conversion then, instead of a character at a time.
    const bool plain = std::all_of(line.cbegin(), line.cend(), [](QChar c) {
        const char16_t code = c.unicode();
        return code <= 0xFF && (code >= 0x20 || code == 0x09 || code == 0x0A || code == 0x0D);
    });
    if (plain)
        return line.toLatin1();
    QByteArray out;
    out.reserve(line.size() + 2);
    const int n = int(line.size());
    for (int i = 0; i < n; ++i) {
        char32_t code = line.at(i).unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < n && line.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(line.at(i), line.at(i + 1));
            ++i;
        }
        if (!allowedInXml(code))
            out += '?';
        else if (code <= 0xFF)
            out += char(code);
        else
            out += "&#" + QByteArray::number(quint32(code)) + ';';
    }
    return out;
}

}  // namespace homolognet
