#include "CauseMap.h"

#include "core/DateText.h"

namespace esocial {

namespace {

QDate day(int d, int m, int y)
{
    return QDate(y, m, d);
}

}  // namespace

const QVector<MotiveRow> &motiveMap()
{
    // Table 19: every code below is in force from the start of the eSocial
    // (01/01/2014) but 33, which came with the agreement of art. 484-A CLT.
    static const QVector<MotiveRow> rows = {
        {QStringLiteral("SJ2"), QStringLiteral("02"), day(1, 1, 2014), QDate()},
        {QStringLiteral("JC2"), QStringLiteral("01"), day(1, 1, 2014), QDate()},
        {QStringLiteral("RA2"), QStringLiteral("03"), day(1, 1, 2014), QDate()},
        {QStringLiteral("FE2"), QStringLiteral("48"), day(1, 1, 2014), QDate()},
        {QStringLiteral("FE1"), QStringLiteral("09"), day(1, 1, 2014), QDate()},
        {QStringLiteral("RA1"), QStringLiteral("04"), day(1, 1, 2014), QDate()},
        {QStringLiteral("SJ1"), QStringLiteral("07"), day(1, 1, 2014), QDate()},
        {QStringLiteral("FT1"), QStringLiteral("10"), day(1, 1, 2014), QDate()},
        {QStringLiteral("PD0"), QStringLiteral("06"), day(1, 1, 2014), QDate()},
        {QStringLiteral("RI2"), QStringLiteral("17"), day(1, 1, 2014), QDate()},
        {QStringLiteral("CR0"), QStringLiteral("05"), day(1, 1, 2014), QDate()},
        {QStringLiteral("FM0"), QStringLiteral("27"), day(1, 1, 2014), QDate()},
        {QStringLiteral("R1"), QStringLiteral("33"), day(11, 11, 2017), QDate()},
    };
    return rows;
}

MotiveChoice motiveFor(const QString &causeCode, const QDate &terminationDate)
{
    const QString cause = causeCode.trimmed();
    if (cause.isEmpty())
        return {QString(), QStringLiteral("a causa do afastamento não foi informada")};
    for (const MotiveRow &row : motiveMap()) {
        if (row.cause != cause)
            continue;
        if (terminationDate < row.from || (row.until.isValid() && terminationDate > row.until))
            return {
                QString(),
                QStringLiteral("a causa %1 corresponde ao motivo de desligamento %2 (Tabela 19), que vale de %3 %4; "
                               "a data de afastamento é %5")
                    .arg(cause, row.code, core::formatDate(row.from),
                         row.until.isValid() ? QStringLiteral("a ") + core::formatDate(row.until)
                                             : QStringLiteral("em diante"),
                         core::formatDate(terminationDate))};
        return {row.code, QString()};
    }
    return {QString(),
            QStringLiteral("a causa \"%1\" não tem motivo de desligamento no eSocial (Tabela 19)").arg(cause)};
}

}  // namespace esocial
