#include "ValorPorExtenso.h"

#include "core/Locale.h"

#include <QMetaProperty>

#include <array>
#include <stdexcept>

namespace trct {

namespace {

const char kNegativo[] = "O valor deve ser maior ou igual a 0,00";
const char kGrandeDemais[] = "O valor é grande demais para ser escrito por extenso (máximo 999.999.999.999,99)";

const std::array<const char16_t *, 20> kUnidades = {
    u"",    u"UM",   u"DOIS", u"TRÊS",  u"QUATRO",  u"CINCO",  u"SEIS",      u"SETE",      u"OITO",    u"NOVE",
    u"DEZ", u"ONZE", u"DOZE", u"TREZE", u"CATORZE", u"QUINZE", u"DEZESSEIS", u"DEZESSETE", u"DEZOITO", u"DEZENOVE",
};
const std::array<const char16_t *, 10> kDezenas = {
    u"", u"", u"VINTE", u"TRINTA", u"QUARENTA", u"CINQUENTA", u"SESSENTA", u"SETENTA", u"OITENTA", u"NOVENTA",
};
const std::array<const char16_t *, 10> kCentenas = {
    u"",           u"CENTO",      u"DUZENTOS",   u"TREZENTOS",  u"QUATROCENTOS",
    u"QUINHENTOS", u"SEISCENTOS", u"SETECENTOS", u"OITOCENTOS", u"NOVECENTOS",
};

QString word(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Words of one group of three digits (0 to 999); a zero group is empty.
QString grupoPorExtenso(int grupo)
{
    if (grupo < 20)
        return word(kUnidades[grupo]);
    if (grupo < 100) {
        const QString dezena = word(kDezenas[grupo / 10]);
        return grupo % 10 == 0 ? dezena : dezena + QStringLiteral(" E ") + word(kUnidades[grupo % 10]);
    }
    if (grupo == 100)
        return QStringLiteral("CEM");
    const QString centena = word(kCentenas[grupo / 100]);
    return grupo % 100 == 0 ? centena : centena + QStringLiteral(" E ") + grupoPorExtenso(grupo % 100);
}

void appendSeparated(QString &text, const QString &separator, const QString &piece)
{
    if (!text.isEmpty())
        text += separator;
    text += piece;
}

// The integer part in words, without the currency name.
QString inteiroPorExtenso(qint64 inteiro)
{
    const int bilhoes = int(inteiro / 1000000000);
    const int milhoes = int(inteiro / 1000000 % 1000);
    const int milhares = int(inteiro / 1000 % 1000);
    const int unidades = int(inteiro % 1000);

    QString text;
    if (bilhoes > 0)
        text = grupoPorExtenso(bilhoes) + (bilhoes == 1 ? QStringLiteral(" BILHÃO") : QStringLiteral(" BILHÕES"));
    if (milhoes > 0)
        appendSeparated(text, QStringLiteral(", "),
                        grupoPorExtenso(milhoes)
                            + (milhoes == 1 ? QStringLiteral(" MILHÃO") : QStringLiteral(" MILHÕES")));
    if (milhares > 0)
        appendSeparated(text, QStringLiteral(", "), grupoPorExtenso(milhares) + QStringLiteral(" MIL"));
    if (unidades > 0)
        appendSeparated(text, QStringLiteral(" E "), grupoPorExtenso(unidades));
    return text;
}

bool isRoundMillionsWithDe(qint64 inteiro)
{
    return inteiro == 1000000 || inteiro == 10000000 || inteiro == 100000000 || inteiro == 1000000000;
}

}  // namespace

QString valorPorExtenso(core::Money valor, const QString &moedaNoSingular, const QString &moedaNoPlural,
                        TValorPorExtenso::TTipoTexto tipo)
{
    if (valor.isNegative())
        throw std::invalid_argument(kNegativo);
    const core::Money arredondado = valor.roundedTo(2, core::Rounding::HalfAwayFromZero);
    if (arredondado > kMaiorValorPorExtenso)
        throw std::out_of_range(kGrandeDemais);

    const qint64 inteiro = arredondado.wholePart();
    const int centavos = int(arredondado.units() % core::Money::kScale / 100);

    QString text;
    if (arredondado.isZero()) {
        text = QStringLiteral("ZERO ") + moedaNoPlural;
    } else {
        text = inteiroPorExtenso(inteiro);
        if (inteiro == 1)
            text += QLatin1Char(' ') + moedaNoSingular;
        else if (isRoundMillionsWithDe(inteiro))
            text += QStringLiteral(" DE ") + moedaNoPlural;
        else if (inteiro > 0)
            text += QLatin1Char(' ') + moedaNoPlural;

        if (centavos > 0) {
            if (inteiro > 0)
                text += QStringLiteral(", ");
            text += grupoPorExtenso(centavos)
                + (centavos == 1 ? QStringLiteral(" CENTAVO") : QStringLiteral(" CENTAVOS"));
            if (inteiro == 0)
                text += QStringLiteral(" DE ") + moedaNoSingular;
        }
    }
    const QLocale locale = core::regionalLocale();
    return tipo == TValorPorExtenso::ttMinuscula ? locale.toLower(text) : locale.toUpper(text);
}

TValorPorExtenso::TValorPorExtenso(QObject *parent) : QObject(parent)
{
    m_texto = valorPorExtenso(m_valor, m_moedaNoSingular, m_moedaNoPlural, m_tipoTexto);
}

void TValorPorExtenso::setValor(double valor)
{
    if (valor < 0)
        throw std::invalid_argument(kNegativo);
    core::Money money;
    try {
        money = core::Money::fromDouble(valor);
    } catch (const std::out_of_range &) {
        throw std::out_of_range(kGrandeDemais);
    }
    setValor(money);
}

void TValorPorExtenso::setValor(core::Money valor)
{
    if (valor == m_valor)
        return;
    // Built first: a refused amount leaves value and text as they were.
    const QString texto = valorPorExtenso(valor, m_moedaNoSingular, m_moedaNoPlural, m_tipoTexto);
    m_valor = valor;
    m_texto = texto;
    publish();
}

void TValorPorExtenso::setMoedaNoSingular(const QString &moeda)
{
    const QLocale locale = core::regionalLocale();
    if (locale.toUpper(moeda) == locale.toUpper(m_moedaNoSingular))
        return;
    m_moedaNoSingular = moeda;
    rebuild();
}

void TValorPorExtenso::setMoedaNoPlural(const QString &moeda)
{
    const QLocale locale = core::regionalLocale();
    if (locale.toUpper(moeda) == locale.toUpper(m_moedaNoPlural))
        return;
    m_moedaNoPlural = moeda;
    rebuild();
}

void TValorPorExtenso::setTipoDoTexto(TTipoTexto tipo)
{
    if (tipo == m_tipoTexto)
        return;
    m_tipoTexto = tipo;
    rebuild();
}

void TValorPorExtenso::setLabelAssociado(QObject *label)
{
    if (label == m_label.data())
        return;
    if (label) {
        const QMetaObject *meta = label->metaObject();
        const int index = meta->indexOfProperty("text");
        if (index < 0 || !meta->property(index).isWritable())
            throw std::invalid_argument("O objeto associado não tem um texto que possa ser alterado");
    }
    m_label = label;
    mirrorToLabel();
}

void TValorPorExtenso::rebuild()
{
    m_texto = valorPorExtenso(m_valor, m_moedaNoSingular, m_moedaNoPlural, m_tipoTexto);
    publish();
}

void TValorPorExtenso::publish()
{
    mirrorToLabel();
    emit textoChanged(m_texto);
}

void TValorPorExtenso::mirrorToLabel()
{
    if (m_label)
        m_label->setProperty("text", m_texto);
}

}  // namespace trct
