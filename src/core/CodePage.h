#pragma once

#include <QByteArray>
#include <QString>

namespace core {

enum class CodePage { Latin1, Windows1252, Cp850 };

// Decodes a single-byte text. Every byte has a character, so decoding and
// encoding back gives the same bytes.
QString decode(const QByteArray &bytes, CodePage page);
// Encodes to a single-byte code page. A character that the page cannot hold
// becomes '?' unless `ok` is given, which then reports false.
QByteArray encode(const QString &text, CodePage page, bool *ok = nullptr);
bool canEncode(QChar c, CodePage page);

}  // namespace core
