#include "PayMonths.h"

#include "CaseQueries.h"

#include "payroll/Database.h"

#include <QSet>

#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace termination {

namespace {

const QString kYear = QStringLiteral("OCORRANO");
const QString kMonth = QStringLiteral("OCORRMES");
const QString kPayItem = QStringLiteral("HCODIGO");
const QString kEmployee = QStringLiteral("CODFUN");
const QString kKind = QStringLiteral("TIPOFOLHA");

}  // namespace

QVector<PayMonth> officialPayMonths(const QString &folder, const QString &employeeCode)
{
    const auto db = payroll::Database::at(folder);
    const SqlText itemsSql = officialPayItemsSql();
    const auto items = payroll::openQuery(folder, itemsSql.lines, itemsSql.params);
    QSet<QString> official;
    for (items->first(); !items->eof(); items->next()) {
        if (!items->isNull(kPayItem))  // an empty code joins nothing
            official.insert(items->text(kPayItem));
    }

    // Ordered and told apart as the query's ORDER BY and DISTINCT do with
    // texts: by their UTF-8 bytes.
    std::set<std::pair<QByteArray, QByteArray>> months;
    // Whether a pay item is official, decided once for each code as stored.
    std::unordered_map<std::string, bool> officialByBytes;
    // An employee's entries come in key order, month after month: a month
    // is noted once, at its first official entry.
    bool monthNoted = false;
    db->scanRecords(
        QStringLiteral("Ocorrenc"), {{kEmployee, employeeCode}, {kKind, QStringLiteral("F")}},
        {kYear, kMonth, kPayItem},
        [&](const payroll::ScannedRecord &entry) {
            if (!entry.sameAsBefore(0) || !entry.sameAsBefore(1))
                monthNoted = false;
            if (monthNoted)
                return;
            const auto [known, fresh] = officialByBytes.try_emplace(std::string(entry.bytes(2)));
            if (fresh)
                known->second = official.contains(entry.text(2));
            if (!known->second)
                return;
            months.emplace(entry.text(0).toUtf8(), entry.text(1).toUtf8());
            monthNoted = true;
        },
        [&] {
            months.clear();
            officialByBytes.clear();
            monthNoted = false;
        });
    QVector<PayMonth> result;
    result.reserve(qsizetype(months.size()));
    for (const auto &[year, month] : months)
        result.append({QString::fromUtf8(year), QString::fromUtf8(month)});
    return result;
}

}  // namespace termination
