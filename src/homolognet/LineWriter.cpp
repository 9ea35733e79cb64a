/*
 * Builds each output line as ISO-8859-1 bytes ending in CR LF and sends it to the device in one
 * write. Both line() and value() assemble it in m_line, whose storage is reused between calls, and
 * finish in put().
 */
#include "homolognet/LineWriter.h"

#include "homolognet/XmlText.h"

#include <QIODevice>

namespace homolognet {

namespace {

// Keeps only the low byte of each character, so text beyond U+00FF would be corrupted. The caller
// has to check the text first, as value() does.
void appendLatin1(QByteArray &bytes, const QString &text)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + text.size());
    char *out = bytes.data() + at;
    for (const QChar c : text)
        *out++ = char(c.unicode());
}

}  // namespace

void LineWriter::put(const QByteArray &bytes)
{
    // A partial write counts as a failure too, and the line is then not counted.
    if (m_device.write(bytes) != bytes.size())
        throw WriteError(m_device.errorString().toStdString());
    ++m_lines;
}

void LineWriter::line(Indent indent, const QString &text)
{
    m_line.truncate(0);
    m_line.append(indent.blanks, ' ');
    m_line.append(indent.tabs, '\t');
    m_line += encodeLatin1(text);
    m_line += "\r\n";
    put(m_line);
}

void LineWriter::value(Indent indent, const QString &tag, const QString &value)
{
    if (!isPlainCharacterData(tag) || !isPlainCharacterData(value)) {
        line(indent,
             QLatin1Char('<') + tag + QLatin1Char('>') + escapeCharacterData(value) + QLatin1String("</") + tag
                 + QLatin1Char('>'));
        return;
    }
    // Most elements hold plain text: their bytes go straight into the line.
    m_line.truncate(0);
    m_line.append(indent.blanks, ' ');
    m_line.append(indent.tabs, '\t');
    m_line += '<';
    appendLatin1(m_line, tag);
    m_line += '>';
    appendLatin1(m_line, value);
    m_line += "</";
    appendLatin1(m_line, tag);
    m_line += ">\r\n";
    put(m_line);
}

}  // namespace homolognet
