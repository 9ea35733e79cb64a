#pragma once

#include <QByteArray>
#include <QString>

namespace homolognet {

// A value placed between two tags: "&", "<" and ">" become entities; carriage
// return, line feed and tab become character references (&#13; &#10; &#9;),
// so that the element stays on its line and the parsed text keeps them.
// Every other character stays as it is.
QString escapeCharacterData(const QString &value);

// Whether a text goes into the file as its own Latin-1 bytes: no character
// that escapeCharacterData() or encodeLatin1() would change.
bool isPlainCharacterData(const QString &text);

// One line of the file in ISO-8859-1. The importer reads nothing else, so a
// character that ISO-8859-1 lacks is written as a decimal character
// reference (€ becomes "&#8364;"). Characters XML 1.0 forbids outright (C0
// controls other than tab, CR and LF, lone surrogates, U+FFFE/U+FFFF) cannot
// be written even as references; they become "?", as the code-page
// conversion does elsewhere, so the file always parses.
QByteArray encodeLatin1(const QString &line);

}  // namespace homolognet
