#include "homolognet/LineWriter.h"

#include "homolognet/XmlText.h"

#include <QIODevice>

namespace homolognet {

void LineWriter::line(Indent indent, const QString &text)
{
    QByteArray bytes(indent.blanks, ' ');
    bytes.append(indent.tabs, '\t');
    bytes += encodeLatin1(text);
    bytes += "\r\n";
    if (m_device.write(bytes) != bytes.size())
        throw WriteError(m_device.errorString().toStdString());
    ++m_lines;
}

void LineWriter::value(Indent indent, const QString &tag, const QString &value)
{
    line(indent,
         QLatin1Char('<') + tag + QLatin1Char('>') + escapeCharacterData(value) + QLatin1String("</") + tag
             + QLatin1Char('>'));
}

}  // namespace homolognet
