#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

class QIODevice;

namespace homolognet {

// The device refused a line (disk full, device closed); the message is the
// system's text.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Leading white space of a line: blanks, then tabs (two lines of the layout
// carry tabs after their blanks).
struct Indent {
    Indent(int blankCount, int tabCount = 0) : blanks(blankCount), tabs(tabCount) { }
    int blanks;
    int tabs;
};

// Writes the document one line at a time, as the importer expects it: the
// indentation, one element or tag, CR LF; ISO-8859-1.
class LineWriter {
public:
    explicit LineWriter(QIODevice &device) : m_device(device) { }

    // A fixed line, written as given.
    void line(Indent indent, const QString &text);
    // <tag>value</tag>, the value escaped; an empty value still gives both tags.
    void value(Indent indent, const QString &tag, const QString &value);

    int linesWritten() const { return m_lines; }

private:
    void put(const QByteArray &bytes);

    QIODevice &m_device;
    int m_lines = 0;
    QByteArray m_line;  // the line being made, kept to spare allocations
};

}  // namespace homolognet
