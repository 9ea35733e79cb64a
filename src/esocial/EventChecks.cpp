#include "EventChecks.h"

#include <QRegularExpression>

namespace esocial {

namespace {

bool matches(const QString &text, const char *pattern)
{
    const QRegularExpression re(QStringLiteral("\\A(?:%1)\\z").arg(QString::fromLatin1(pattern)));
    return re.match(text).hasMatch();
}

// A text of the schema's code types: 1 to `maxLength` characters, not only
// blanks, and nothing XML cannot carry.
bool isCode(const QString &text, int maxLength)
{
    if (text.isEmpty() || text.size() > maxLength || text.trimmed().isEmpty())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.isSurrogate() || c.unicode() >= 0xFFFE)
            return false;
    return true;
}

// A positive decimal of two places whose integer part fits `wholeDigits`.
bool isPositiveAmount(const core::Money &amount, int wholeDigits)
{
    const core::Money rounded = amount.roundedTo(2, core::Rounding::HalfAwayFromZero);
    if (rounded <= core::Money())
        return false;
    std::int64_t limit = 1;
    for (int i = 0; i < wholeDigits; ++i)
        limit *= 10;
    return rounded.wholePart() < limit;
}

class Findings {
public:
    void require(bool ok, const char *element, const QString &rule, const QString &value)
    {
        if (!ok)
            m_list << QStringLiteral("%1 \"%2\": %3").arg(QString::fromLatin1(element), value, rule);
    }
    QStringList list() const { return m_list; }

private:
    QStringList m_list;
};

}  // namespace

QStringList checkEvent(const S2299 &e)
{
    Findings f;
    f.require(matches(e.id, "ID\\d{34}"), "Id", QStringLiteral("deve ser ID e 34 algarismos"), e.id);
    f.require(e.indRetif == 1 || e.indRetif == 2, "indRetif", QStringLiteral("deve ser 1 ou 2"),
              QString::number(e.indRetif));
    if (e.indRetif == 2)
        f.require(matches(e.nrRecibo, "1\\.\\d\\.\\d{19}"), "nrRecibo",
                  QStringLiteral("o recibo tem a forma 1.N.NNNNNNNNNNNNNNNNNNN (23 caracteres)"), e.nrRecibo);
    f.require(e.tpAmb == 1 || e.tpAmb == 2, "tpAmb", QStringLiteral("deve ser 1 (produção) ou 2 (produção restrita)"),
              QString::number(e.tpAmb));
    f.require(isCode(e.verProc, 20), "verProc", QStringLiteral("de 1 a 20 caracteres"), e.verProc);
    f.require(matches(e.cnpjRoot, "\\d{8}"), "nrInsc", QStringLiteral("a raiz do CNPJ tem 8 algarismos"), e.cnpjRoot);
    f.require(matches(e.cpfTrab, "\\d{11}"), "cpfTrab", QStringLiteral("o CPF tem 11 algarismos"), e.cpfTrab);
    f.require(isCode(e.matricula, 30), "matricula", QStringLiteral("de 1 a 30 caracteres"), e.matricula);
    f.require(matches(e.mtvDeslig, "\\d{2}"), "mtvDeslig", QStringLiteral("dois algarismos"), e.mtvDeslig);
    f.require(e.dtDeslig.isValid(), "dtDeslig", QStringLiteral("uma data"), QString());
    if (e.indPagtoAPI)
        f.require(e.dtProjFimAPI.isValid() && e.dtProjFimAPI >= e.dtDeslig, "dtProjFimAPI",
                  QStringLiteral("obrigatória com aviso prévio indenizado, igual ou posterior ao desligamento"),
                  e.dtProjFimAPI.toString(Qt::ISODate));
    f.require(e.pensAlim >= 0 && e.pensAlim <= 3, "pensAlim", QStringLiteral("de 0 a 3"), QString::number(e.pensAlim));
    if (e.percAliment)
        f.require(isPositiveAmount(*e.percAliment, 3) && *e.percAliment <= core::Money::fromInteger(100), "percAliment",
                  QStringLiteral("maior que zero e até 100, com duas casas"), e.percAliment->formatDecimalPoint());
    if (e.items.isEmpty())
        return f.list();
    f.require(isCode(e.ideDmDev, 30), "ideDmDev", QStringLiteral("de 1 a 30 caracteres"), e.ideDmDev);
    f.require(matches(e.estabCnpj, "\\d{14}"), "ideEstabLot/nrInsc", QStringLiteral("o CNPJ tem 14 algarismos"),
              e.estabCnpj);
    f.require(isCode(e.codLotacao, 30), "codLotacao", QStringLiteral("de 1 a 30 caracteres"), e.codLotacao);
    f.require(e.items.size() <= 200, "detVerbas", QStringLiteral("no máximo 200 rubricas"),
              QString::number(e.items.size()));
    for (const PayItem &item : e.items) {
        f.require(isCode(item.codRubr, 30), "codRubr", QStringLiteral("de 1 a 30 caracteres"), item.codRubr);
        f.require(isCode(item.ideTabRubr, 8), "ideTabRubr", QStringLiteral("de 1 a 8 caracteres"), item.ideTabRubr);
        if (item.qtdRubr)
            f.require(isPositiveAmount(*item.qtdRubr, 10), "qtdRubr",
                      QStringLiteral("maior que zero, até 9999999999.99"), item.qtdRubr->formatDecimalPoint());
        f.require(isPositiveAmount(item.vrRubr, 12), "vrRubr",
                  QStringLiteral("maior que zero, até 999999999999.99 (rubrica %1)").arg(item.codRubr),
                  item.vrRubr.formatDecimalPoint());
    }
    return f.list();
}

}  // namespace esocial
