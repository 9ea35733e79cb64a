#pragma once

#include <QChar>
#include <QString>

namespace core {

// Pads on the left up to `tamanho` characters; a longer text is never cut.
QString LPad(const QString &value, int tamanho, QChar caractere);
// Pads on the right up to `tamanho` characters; a longer text is never cut.
QString RPad(const QString &value, int tamanho, QChar caractere);

// Appends the whole of `Caractere` while the text is shorter than `Tamanho`,
// so a longer filler may overshoot ("123" with "00" to 6 gives 7 characters).
// Throws std::invalid_argument for an empty filler that would be needed.
QString PreencheChar(const QString &Origem, const QString &Caractere, int Tamanho);

// Locale amount text to a plain decimal with a point: "1.234,56" -> "1234.56".
// Every point is taken for a thousands separator ("12.5" -> "125").
QString DecimalPonto(const QString &sValor);

// The leading number of a text such as a house number: skips one leading
// comma, then one leading blank, and reads the digits that follow (0 when
// none). Throws std::out_of_range when the digits exceed a 32-bit integer.
int purifynumero(const QString &s);

struct CharCount {
    int count = 0;
    int firstPosition = 0;  // 1-based; 0 when there is no match
};
// How often `caractere` occurs in `texto`, and where first.
CharCount numOFchar(QChar caractere, const QString &texto);

// Whether two names (of fields) are the same without regard to case. Case
// is folded one unit for one unit, so names of other sizes differ: the size,
// compared first, turns away nearly every other name of a list of hundreds.
inline bool sameNameIgnoringCase(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace core
