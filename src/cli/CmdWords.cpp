#include "Commands.h"

#include "core/Money.h"
#include "trct/ValorPorExtenso.h"

#include <QLocale>

#include <stdexcept>

namespace cli {

int runWords(Args &reader, Io &io)
{
    const bool lower = reader.flag(QStringLiteral("minusculas"));
    const QString amount = reader.positional(1).first();

    // Brazilian reading whatever the machine says: "1234,56", "1.234,56" and
    // "1234.56" all work.
    const auto valor = core::Money::parse(amount, QLocale(QLocale::Portuguese, QLocale::Brazil));
    if (!valor)
        throw UsageError{QStringLiteral("valor inválido: \"%1\"").arg(amount)};

    const auto tipo = lower ? trct::TValorPorExtenso::ttMinuscula : trct::TValorPorExtenso::ttMaiuscula;
    QString words;
    try {
        words = trct::valorPorExtenso(*valor, QStringLiteral("REAL"), QStringLiteral("REAIS"), tipo);
    } catch (const std::logic_error &e) {  // negative or too large: the amount given is wrong
        throw UsageError{QString::fromUtf8(e.what())};
    }
    io.out << words << "\n";
    return Ok;
}

}  // namespace cli
