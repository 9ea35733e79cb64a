#include "support/QStringPrinter.h"
#include "trct/ValorPorExtenso.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using core::Money;
using trct::TValorPorExtenso;

namespace {

// What a label offers the component: a writable "text".
class TextHolder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER m_text)
public:
    QString text() const { return m_text; }
    QString m_text = QStringLiteral("(vazio)");
};

Money reais(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

struct WordsCase {
    const char *amount;
    const char *words;
};

TEST(ValorPorExtenso, SpellsByTheGroupingRules)
{
    const WordsCase cases[] = {
        {"0", "ZERO REAIS"},
        {"0,01", "UM CENTAVO DE REAL"},
        {"0,50", "CINQUENTA CENTAVOS DE REAL"},
        {"1", "UM REAL"},
        {"1,01", "UM REAL, UM CENTAVO"},
        {"2", "DOIS REAIS"},
        {"14", "CATORZE REAIS"},
        {"21", "VINTE E UM REAIS"},
        {"30", "TRINTA REAIS"},
        {"100", "CEM REAIS"},
        {"101,10", "CENTO E UM REAIS, DEZ CENTAVOS"},
        {"105", "CENTO E CINCO REAIS"},
        {"110", "CENTO E DEZ REAIS"},
        {"200", "DUZENTOS REAIS"},
        {"250", "DUZENTOS E CINQUENTA REAIS"},
        {"999", "NOVECENTOS E NOVENTA E NOVE REAIS"},
        {"1000", "UM MIL REAIS"},
        {"1005", "UM MIL E CINCO REAIS"},
        {"1100", "UM MIL E CEM REAIS"},
        {"2345,67", "DOIS MIL E TREZENTOS E QUARENTA E CINCO REAIS, SESSENTA E SETE CENTAVOS"},
        {"100000", "CEM MIL REAIS"},
        {"1000000", "UM MILHÃO DE REAIS"},
        {"1000000,01", "UM MILHÃO DE REAIS, UM CENTAVO"},
        {"1000001", "UM MILHÃO E UM REAIS"},
        {"2000000", "DOIS MILHÕES REAIS"},
        {"1001000", "UM MILHÃO, UM MIL REAIS"},
        {"2500000", "DOIS MILHÕES, QUINHENTOS MIL REAIS"},
        {"10000000", "DEZ MILHÕES DE REAIS"},
        {"100000000", "CEM MILHÕES DE REAIS"},
        {"1000000000", "UM BILHÃO DE REAIS"},
        {"1000000001", "UM BILHÃO E UM REAIS"},
        {"1000000000,50", "UM BILHÃO DE REAIS, CINQUENTA CENTAVOS"},
        {"1200300400", "UM BILHÃO, DUZENTOS MILHÕES, TREZENTOS MIL E QUATROCENTOS REAIS"},
        {"2147483647,99",
         "DOIS BILHÕES, CENTO E QUARENTA E SETE MILHÕES, QUATROCENTOS E OITENTA E TRÊS MIL E "
         "SEISCENTOS E QUARENTA E SETE REAIS, NOVENTA E NOVE CENTAVOS"},
        // Beyond the 32-bit range the same rules hold, up to a billions group of 999.
        {"5000000000", "CINCO BILHÕES REAIS"},
        {"999999999999,99",
         "NOVECENTOS E NOVENTA E NOVE BILHÕES, NOVECENTOS E NOVENTA E NOVE MILHÕES, NOVECENTOS E "
         "NOVENTA E NOVE MIL E NOVECENTOS E NOVENTA E NOVE REAIS, NOVENTA E NOVE CENTAVOS"},
        // Rounded to cents first, halves away from zero.
        {"1,999", "DOIS REAIS"},
        {"0,004", "ZERO REAIS"},
        {"0,005", "UM CENTAVO DE REAL"},
        {"0,9999", "UM REAL"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(trct::valorPorExtenso(reais(c.amount)), QString::fromUtf8(c.words)) << c.amount;
}

TEST(ValorPorExtenso, LowerCaseByTheLocaleAndOtherCurrencies)
{
    EXPECT_EQ(trct::valorPorExtenso(reais("3,03"), QStringLiteral("REAL"), QStringLiteral("REAIS"),
                                    TValorPorExtenso::ttMinuscula),
              QStringLiteral("três reais, três centavos"));
    EXPECT_EQ(trct::valorPorExtenso(reais("2000000"), QStringLiteral("REAL"), QStringLiteral("REAIS"),
                                    TValorPorExtenso::ttMinuscula),
              QStringLiteral("dois milhões reais"));
    EXPECT_EQ(trct::valorPorExtenso(reais("1"), QStringLiteral("Dólar"), QStringLiteral("Dólares")),
              QStringLiteral("UM DÓLAR"));
    EXPECT_EQ(trct::valorPorExtenso(reais("0,30"), QStringLiteral("Dólar"), QStringLiteral("Dólares")),
              QStringLiteral("TRINTA CENTAVOS DE DÓLAR"));
}

TEST(ValorPorExtenso, RefusesNegativeAndTooLargeAmounts)
{
    EXPECT_THROW(trct::valorPorExtenso(Money::fromUnits(-1)), std::invalid_argument);
    EXPECT_THROW(trct::valorPorExtenso(reais("1000000000000")), std::out_of_range);
    EXPECT_THROW(trct::valorPorExtenso(reais("999999999999,995")), std::out_of_range);
    EXPECT_NO_THROW(trct::valorPorExtenso(reais("999999999999,9949")));
}

TEST(TValorPorExtenso, StartsAsZeroReais)
{
    TValorPorExtenso component;
    EXPECT_EQ(component.texto(), QStringLiteral("ZERO REAIS"));
    EXPECT_EQ(component.valor(), 0.0);
    EXPECT_EQ(component.moedaNoSingular(), QStringLiteral("REAL"));
    EXPECT_EQ(component.moedaNoPlural(), QStringLiteral("REAIS"));
    EXPECT_EQ(component.tipoDoTexto(), TValorPorExtenso::ttMaiuscula);
    EXPECT_EQ(component.labelAssociado(), nullptr);

    QSignalSpy changes(&component, &TValorPorExtenso::textoChanged);
    component.setValor(0.0);
    component.setValor(Money());
    component.setTipoDoTexto(TValorPorExtenso::ttMaiuscula);
    EXPECT_EQ(changes.count(), 0);
}

TEST(TValorPorExtenso, EveryRealChangeRebuildsTheText)
{
    TValorPorExtenso component;
    QSignalSpy changes(&component, &TValorPorExtenso::textoChanged);

    component.setValor(101.10);
    EXPECT_EQ(component.texto(), QStringLiteral("CENTO E UM REAIS, DEZ CENTAVOS"));
    component.setValor(Money::fromUnits(30300));
    EXPECT_EQ(component.texto(), QStringLiteral("TRÊS REAIS, TRÊS CENTAVOS"));
    component.setTipoDoTexto(TValorPorExtenso::ttMinuscula);
    EXPECT_EQ(component.texto(), QStringLiteral("três reais, três centavos"));
    EXPECT_EQ(changes.count(), 3);

    // Same name in other letters: nothing happens.
    component.setMoedaNoPlural(QStringLiteral("Reais"));
    component.setMoedaNoSingular(QStringLiteral("real"));
    EXPECT_EQ(component.moedaNoPlural(), QStringLiteral("REAIS"));
    EXPECT_EQ(changes.count(), 3);

    component.setMoedaNoPlural(QStringLiteral("Dólares"));
    EXPECT_EQ(component.texto(), QStringLiteral("três dólares, três centavos"));
    component.setValor(0.01);
    component.setMoedaNoSingular(QStringLiteral("Dólar"));
    EXPECT_EQ(component.texto(), QStringLiteral("um centavo de dólar"));
    EXPECT_EQ(changes.count(), 6);
}

TEST(TValorPorExtenso, RefusedAmountsChangeNothing)
{
    TValorPorExtenso component;
    component.setValor(21.0);
    QSignalSpy changes(&component, &TValorPorExtenso::textoChanged);

    try {
        component.setValor(-0.01);
        FAIL() << "no error";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "O valor deve ser maior ou igual a 0,00");
    }
    // Negative even where it would round to zero.
    EXPECT_THROW(component.setValor(-0.00001), std::invalid_argument);
    EXPECT_THROW(component.setValor(Money::fromUnits(-1)), std::invalid_argument);
    EXPECT_THROW(component.setValor(1e12), std::out_of_range);
    EXPECT_THROW(component.setValor(1e300), std::out_of_range);
    EXPECT_THROW(component.setValor(std::nan("")), std::invalid_argument);

    EXPECT_EQ(component.valor(), 21.0);
    EXPECT_EQ(component.texto(), QStringLiteral("VINTE E UM REAIS"));
    EXPECT_EQ(changes.count(), 0);
}

TEST(TValorPorExtenso, PropertiesWorkByName)
{
    TValorPorExtenso component;
    EXPECT_TRUE(component.setProperty("Valor", 2.0));
    EXPECT_TRUE(component.setProperty("TipoDoTexto", QVariant::fromValue(TValorPorExtenso::ttMinuscula)));
    EXPECT_EQ(component.property("Texto").toString(), QStringLiteral("dois reais"));
    EXPECT_EQ(component.property("Valor").toDouble(), 2.0);
    EXPECT_EQ(component.property("MoedaNoSingular").toString(), QStringLiteral("REAL"));
}

TEST(TValorPorExtenso, MirrorsTheTextIntoTheAssociatedLabel)
{
    TValorPorExtenso component;
    component.setValor(2.0);
    auto label = std::make_unique<TextHolder>();
    component.setLabelAssociado(label.get());
    EXPECT_EQ(label->text(), QStringLiteral("DOIS REAIS"));  // at once

    component.setValor(1.01);
    EXPECT_EQ(label->text(), QStringLiteral("UM REAL, UM CENTAVO"));
    component.setTipoDoTexto(TValorPorExtenso::ttMinuscula);
    EXPECT_EQ(label->text(), QStringLiteral("um real, um centavo"));

    // A refused amount leaves the label alone too.
    EXPECT_THROW(component.setValor(-1.0), std::invalid_argument);
    EXPECT_EQ(label->text(), QStringLiteral("um real, um centavo"));

    label.reset();
    EXPECT_EQ(component.labelAssociado(), nullptr);
    component.setValor(100.0);  // must not touch the destroyed label
    EXPECT_EQ(component.texto(), QStringLiteral("cem reais"));
}

TEST(TValorPorExtenso, RefusesAnObjectWithoutText)
{
    TValorPorExtenso component;
    QObject plain;
    EXPECT_THROW(component.setLabelAssociado(&plain), std::invalid_argument);
    EXPECT_EQ(component.labelAssociado(), nullptr);
    EXPECT_FALSE(plain.property("text").isValid());
}

TEST(TValorPorExtenso, DrivesARealLabel)
{
    TValorPorExtenso component;
    auto *label = new QLabel;
    component.setLabelAssociado(label);
    EXPECT_EQ(label->text(), QStringLiteral("ZERO REAIS"));
    component.setValor(2345.67);
    EXPECT_EQ(label->text(), QStringLiteral("DOIS MIL E TREZENTOS E QUARENTA E CINCO REAIS, SESSENTA E SETE CENTAVOS"));
    delete label;
    component.setValor(1.0);
    EXPECT_EQ(component.texto(), QStringLiteral("UM REAL"));
    EXPECT_EQ(component.labelAssociado(), nullptr);
}

}  // namespace

#include "test_valorporextenso.moc"
