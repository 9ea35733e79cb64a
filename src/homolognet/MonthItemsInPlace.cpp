#include "homolognet/MonthItemsInPlace.h"

#include "payroll/Database.h"
#include "payroll/Dataset.h"
#include "termination/CaseQueries.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace homolognet {

namespace {

// The query's three tables: the pay entries, the pay items, their codes.
enum Joined { kEntries, kPayItems, kCodes };
constexpr std::array<const char *, 3> kTables = {"Ocorrenc", "Histfp", "Tabrubricas"};

// Where each table is in the plan's nesting of loops, the outermost first.
using LoopOrder = std::array<Joined, 3>;

// The plan of the month query: one loop over each table, and perhaps the
// sort. None for a plan of any other shape.
std::optional<LoopOrder> loopOrderOf(payroll::Database &db, const termination::SqlText &sql)
{
    payroll::FieldList fields;
    QVector<payroll::Row> rows;
    db.runQuery(QStringList{QStringLiteral("EXPLAIN QUERY PLAN")} + sql.lines, sql.params, fields, rows);
    LoopOrder order{};
    std::size_t loops = 0;
    for (const payroll::Row &row : std::as_const(rows)) {
        const QString detail = row.isEmpty() ? QString() : row.last().toString();
        if (detail == QLatin1String("USE TEMP B-TREE FOR ORDER BY"))
            continue;
        QStringList words = detail.split(QLatin1Char(' '));
        if (words.size() > 2 && words[1] == QLatin1String("TABLE"))  // "SCAN TABLE x" before SQLite 3.36
            words.removeAt(1);
        if (loops == order.size() || words.size() < 2
            || (words[0] != QLatin1String("SCAN") && words[0] != QLatin1String("SEARCH")))
            return std::nullopt;
        const auto named = std::find_if(kTables.begin(), kTables.end(), [&](const char *table) {
            return words[1].compare(QLatin1String(table), Qt::CaseInsensitive) == 0;
        });
        if (named == kTables.end())
            return std::nullopt;
        const auto table = Joined(std::distance(kTables.begin(), named));
        if (std::find(order.begin(), order.begin() + loops, table) != order.begin() + loops)
            return std::nullopt;
        order[loops++] = table;
    }
    if (loops != order.size())
        return std::nullopt;
    return order;
}

// A pay item joined to one of its codes: each one's place in its file, and
// the item without its amount.
struct CodedItem {
    int payItem = 0;
    int code = 0;
    MonthItem item;
};

struct Entry {
    int place = 0;  // among the employee's payroll entries, in file order
    QString payItem;
    double value = 0;
};

// Everything the months are joined from, read at the first month.
struct Tables {
    QHash<QString, QVector<CodedItem>> itemsByPayItem;                     // HCODIGO
    std::map<std::pair<QString, QString>, QVector<Entry>> entriesByMonth;  // OCORRANO, OCORRMES
};

// Each pay item (HCODIGO) with its codes that are no discount, as the
// query's inner joins pair them.
QHash<QString, QVector<CodedItem>> codedPayItems(payroll::Database &db)
{
    QStringList fieldNames;
    for (const MonthItemText &text : monthItemTexts())
        fieldNames << QLatin1String(text.codeField);
    std::vector<MonthItem> codes;  // in file order: a code's place is its index
    QHash<QString, QVector<int>> codesByText;
    db.scanRecords(
        QLatin1String(kTables[kCodes]), {{QStringLiteral("Desconto"), QStringLiteral("N")}}, fieldNames,
        [&](const payroll::ScannedRecord &record) {
            MonthItem item;
            int field = 0;
            for (const MonthItemText &text : monthItemTexts())
                item.*text.member = record.text(field++);
            if (item.code.isEmpty())  // an empty code joins nothing
                return;
            codesByText[item.code].append(int(codes.size()));
            codes.push_back(std::move(item));
        },
        [&] {
            codes.clear();
            codesByText.clear();
        });

    QHash<QString, QVector<CodedItem>> items;
    int place = 0;
    db.scanRecords(
        QLatin1String(kTables[kPayItems]), {}, {QStringLiteral("HCODIGO"), QStringLiteral("HOMOLOGNET")},
        [&](const payroll::ScannedRecord &record) {
            const int payItem = place++;
            const QString payItemCode = record.text(0);
            if (payItemCode.isEmpty())
                return;
            for (const int code : codesByText.value(record.text(1)))
                items[payItemCode].append({payItem, code, codes[std::size_t(code)]});
        },
        [&] {
            items.clear();
            place = 0;
        });
    return items;
}

// The employee's payroll entries ('F'), by month, each month's in file order.
std::map<std::pair<QString, QString>, QVector<Entry>> entriesByMonth(payroll::Database &db, const QString &employeeCode)
{
    std::map<std::pair<QString, QString>, QVector<Entry>> months;
    std::unordered_map<std::string, QString> payItemTexts;  // by the code's stored bytes
    std::pair<QString, QString> month;
    QVector<Entry> *entries = nullptr;
    int place = 0;
    db.scanRecords(
        QLatin1String(kTables[kEntries]),
        {{QStringLiteral("CODFUN"), employeeCode}, {QStringLiteral("TIPOFOLHA"), QStringLiteral("F")}},
        {QStringLiteral("OCORRANO"), QStringLiteral("OCORRMES"), QStringLiteral("HCODIGO"), QStringLiteral("VALOR")},
        [&](const payroll::ScannedRecord &record) {
            // In key order, an employee's entries come month after month.
            if (!entries || !record.sameAsBefore(0) || !record.sameAsBefore(1)) {
                month = {record.text(0), record.text(1)};
                entries = &months[month];
            }
            const auto [text, fresh] = payItemTexts.try_emplace(std::string(record.bytes(2)));
            if (fresh)
                text->second = record.text(2);
            entries->append({place++, text->second, record.number(3)});
        },
        [&] {
            months.clear();
            entries = nullptr;
            place = 0;
        });
    return months;
}

// The month's rows: each entry joined to its pay item's codes, ordered as
// the plan's loops meet them.
QVector<MonthItem> joinedMonth(const Tables &tables, const LoopOrder &order, const QString &year, const QString &month)
{
    const auto found = tables.entriesByMonth.find({year, month});
    if (found == tables.entriesByMonth.end())
        return {};
    std::vector<std::pair<std::array<int, 3>, MonthItem>> rows;
    for (const Entry &entry : found->second) {
        for (const CodedItem &coded : tables.itemsByPayItem.value(entry.payItem)) {
            std::array<int, 3> places{};
            places[kEntries] = entry.place;
            places[kPayItems] = coded.payItem;
            places[kCodes] = coded.code;
            std::array<int, 3> key{};
            for (std::size_t loop = 0; loop < order.size(); ++loop)
                key[loop] = places[std::size_t(order[loop])];
            MonthItem item = coded.item;
            item.value = core::Money::fromDouble(entry.value);
            rows.emplace_back(key, std::move(item));
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QVector<MonthItem> items;
    items.reserve(qsizetype(rows.size()));
    for (auto &row : rows)
        items.append(std::move(row.second));
    return items;
}

struct State {
    QString folder;
    QString employeeCode;
    bool started = false;
    std::optional<LoopOrder> order;
    Tables tables;
    payroll::Query asSql;  // when the plan has another shape
};

}  // namespace

MonthQuery monthItemsInPlace(const QString &companyFolder, const QString &employeeCode)
{
    auto state = std::make_shared<State>();
    state->folder = companyFolder;
    state->employeeCode = employeeCode;
    return [state](const QString &mesAno) {
        const QString year = mesAno.mid(2, 4);
        const QString month = mesAno.left(2);
        if (!state->started) {
            const auto db = payroll::Database::at(state->folder);
            state->order = loopOrderOf(*db, termination::monthEntriesSql(state->employeeCode, mesAno));
            if (state->order) {
                state->tables.itemsByPayItem = codedPayItems(*db);
                state->tables.entriesByMonth = entriesByMonth(*db, state->employeeCode);
            }
            state->started = true;
        }
        if (!state->order) {
            termination::openMonthEntries(state->asSql, state->folder, state->employeeCode, mesAno);
            return monthItemsOf(state->asSql);
        }
        return joinedMonth(state->tables, *state->order, year, month);
    };
}

}  // namespace homolognet
