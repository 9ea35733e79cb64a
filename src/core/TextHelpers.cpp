#include "TextHelpers.h"

#include <limits>
#include <stdexcept>

namespace core {

QString LPad(const QString &value, int tamanho, QChar caractere)
{
    return value.rightJustified(tamanho, caractere);
}

QString RPad(const QString &value, int tamanho, QChar caractere)
{
    return value.leftJustified(tamanho, caractere);
}

QString PreencheChar(const QString &Origem, const QString &Caractere, int Tamanho)
{
    QString text = Origem;
    if (text.size() < Tamanho && Caractere.isEmpty())
        throw std::invalid_argument("PreencheChar: o caractere de preenchimento não pode ser vazio");
    while (text.size() < Tamanho)
        text += Caractere;
    return text;
}

QString DecimalPonto(const QString &sValor)
{
    QString text = sValor;
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

int purifynumero(const QString &s)
{
    QString text = s;
    if (text.startsWith(QLatin1Char(',')))
        text = text.mid(1, 40);
    if (text.startsWith(QLatin1Char(' ')))
        text = text.mid(1, 40);

    qint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > std::numeric_limits<int>::max()) {
            const QString message = QStringLiteral("Número fora da faixa de um inteiro no texto \"%1\"").arg(s);
            throw std::out_of_range(message.toStdString());
        }
    }
    return int(value);
}

CharCount numOFchar(QChar caractere, const QString &texto)
{
    CharCount result;
    for (int i = 0; i < texto.size(); ++i) {
        if (texto.at(i) != caractere)
            continue;
        ++result.count;
        if (result.firstPosition == 0)
            result.firstPosition = i + 1;
    }
    return result;
}

}  // namespace core
