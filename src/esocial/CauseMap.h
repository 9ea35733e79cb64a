#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace esocial {

// One cause of the case page and the reason for leaving (Table 19 of the
// eSocial, "motivos de desligamento") it is reported with, valid from `from`
// to `until` (a null `until`: still in force).
struct MotiveRow {
    QString cause;  // SJ2, JC2, ..., R1
    QString code;   // mtvDeslig, two digits
    QDate from;
    QDate until;
};

// Every cause the case page offers, in the page's order.
const QVector<MotiveRow> &motiveMap();

// The reason for leaving for the cause code of the case (the first three
// characters of i_TPCausaAfastamento, trailing blanks ignored) on the
// termination date; `refusal` names the cause when there is none: an
// unknown cause, or a code not in force on that date.
struct MotiveChoice {
    QString code;
    QString refusal;
};
MotiveChoice motiveFor(const QString &causeCode, const QDate &terminationDate);

}  // namespace esocial
