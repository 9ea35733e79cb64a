#pragma once

#include "core/Money.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace trct {

// Holds a non-negative amount and keeps it spelled out in Portuguese words
// ("CENTO E UM REAIS, DEZ CENTAVOS"). Every real change rebuilds the text at
// once and copies it into the associated label, if any.
//
// The label is any object with a writable "text" property (a QLabel, for
// one); it is not owned, and once destroyed it is forgotten.
class TValorPorExtenso : public QObject {
    Q_OBJECT
    Q_PROPERTY(double Valor READ valor WRITE setValor NOTIFY textoChanged)
    Q_PROPERTY(QString Texto READ texto NOTIFY textoChanged)
    Q_PROPERTY(QString MoedaNoSingular READ moedaNoSingular WRITE setMoedaNoSingular NOTIFY textoChanged)
    Q_PROPERTY(QString MoedaNoPlural READ moedaNoPlural WRITE setMoedaNoPlural NOTIFY textoChanged)
    Q_PROPERTY(TTipoTexto TipoDoTexto READ tipoDoTexto WRITE setTipoDoTexto NOTIFY textoChanged)
    Q_PROPERTY(QObject *LabelAssociado READ labelAssociado WRITE setLabelAssociado)

public:
    enum TTipoTexto { ttMaiuscula, ttMinuscula };
    Q_ENUM(TTipoTexto)

    explicit TValorPorExtenso(QObject *parent = nullptr);

    // The amount is held to 1/10000, as every amount of the system, and
    // spelled from its value rounded to cents.
    double valor() const { return m_valor.toDouble(); }
    core::Money valorMoney() const { return m_valor; }
    // A negative amount throws std::invalid_argument, one beyond
    // 999.999.999.999,99 std::out_of_range; nothing changes then.
    void setValor(double valor);
    void setValor(core::Money valor);

    const QString &texto() const { return m_texto; }

    const QString &moedaNoSingular() const { return m_moedaNoSingular; }
    void setMoedaNoSingular(const QString &moeda);
    const QString &moedaNoPlural() const { return m_moedaNoPlural; }
    void setMoedaNoPlural(const QString &moeda);

    TTipoTexto tipoDoTexto() const { return m_tipoTexto; }
    void setTipoDoTexto(TTipoTexto tipo);

    QObject *labelAssociado() const { return m_label.data(); }
    // Throws std::invalid_argument for an object without a writable "text".
    void setLabelAssociado(QObject *label);

signals:
    void textoChanged(const QString &texto);

private:
    void rebuild();
    void publish();  // label and signal
    void mirrorToLabel();

    core::Money m_valor;
    QString m_texto;
    QString m_moedaNoSingular = QStringLiteral("REAL");
    QString m_moedaNoPlural = QStringLiteral("REAIS");
    TTipoTexto m_tipoTexto = ttMaiuscula;
    QPointer<QObject> m_label;
};

// The largest amount that can be spelled: the billions group ends at 999.
inline constexpr core::Money kMaiorValorPorExtenso = core::Money::fromUnits(9999999999999900);

// The words for `valor` rounded to cents (halves away from zero).
// Throws std::invalid_argument for a negative amount and std::out_of_range
// beyond kMaiorValorPorExtenso.
QString valorPorExtenso(core::Money valor, const QString &moedaNoSingular = QStringLiteral("REAL"),
                        const QString &moedaNoPlural = QStringLiteral("REAIS"),
                        TValorPorExtenso::TTipoTexto tipo = TValorPorExtenso::ttMaiuscula);

}  // namespace trct
