/*
 * Turns journal entries into display lines of ready-made text cells, and passes undo requests on
 * to the payroll code. Both public operations run inside core::guarded, so a failure reaches the
 * caller as a refused outcome. The identifier kept beside the cells is what undoHistoryLine()
 * takes back.
 */
#include "ChangeHistory.h"

#include "payroll/ChangeJournal.h"

namespace maintenance {

namespace {

// Fields with empty text are left out, so a row whose values are all empty gives an empty string,
// not "(sem registro)".
QString rowText(const QVector<payroll::JournalValue> &values)
{
    if (values.isEmpty())
        return QStringLiteral("(sem registro)");
    QStringList parts;
    for (const payroll::JournalValue &v : values)
        if (!v.text.isEmpty())
            parts << v.field + QLatin1Char('=') + v.text;
    return parts.join(QStringLiteral("; "));
}

}  // namespace

const QStringList &historyColumns()
{
    static const QStringList columns = {
        QStringLiteral("Nº"),     QStringLiteral("Data e hora"), QStringLiteral("Usuário"), QStringLiteral("Programa"),
        QStringLiteral("Tabela"), QStringLiteral("Registro"),    QStringLiteral("Campo"),   QStringLiteral("Antes"),
        QStringLiteral("Depois"), QStringLiteral("Situação"),
    };
    return columns;
}

namespace {

QVector<HistoryLine> readHistory(const QString &folder, const QString &table, const QDate &since)
{
    QVector<HistoryLine> lines;
    for (const payroll::JournalEntry &e : payroll::changeHistory(folder, table, since)) {
        const bool row = e.isRowChange();
        QString status = payroll::statusText(e.status);
        // An entry that undoes change 12 gets "desfaz a 12", placed after its own status and a
        // comma when it has one.
        if (e.undoes > 0)
            status = (status.isEmpty() ? QString() : status + QStringLiteral(", "))
                + QStringLiteral("desfaz a %1").arg(e.undoes);
        // A row change without values afterwards is a deletion; any other row change counts as an
        // insertion.
        const QString field = row ? (e.rowAfter.isEmpty() ? QStringLiteral("(exclusão)") : QStringLiteral("(inclusão)"))
                                  : e.field;
        // The cells follow the order of historyColumns(); a column added or moved there must
        // change here too.
        lines.append(
            {e.id,
             {QString::number(e.id), e.time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), e.user, e.program, e.table,
              e.keyText(), field, row ? rowText(e.rowBefore) : e.before, row ? rowText(e.rowAfter) : e.after, status},
             e.status == payroll::ChangeStatus::Applied});
    }
    return lines;
}

}  // namespace

core::Outcome<QVector<HistoryLine>> historyLines(const QString &folder, const QString &table, const QDate &since)
{
    return core::guarded([&] { return readHistory(folder, table, since); });
}

core::Outcome<core::Done> undoHistoryLine(const QString &folder, qint64 id)
{
    return core::guarded([&] { payroll::undoChange(folder, id); });
}

}  // namespace maintenance
