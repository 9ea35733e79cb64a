#include "payroll/TableState.h"
#include "payroll/Database.h"
#include "payroll/ParadoxFile.h"
#include "payroll/read/ParadoxTable.h"
#include "payroll/read/PrimaryIndexCheck.h"
#include "payroll/read/TableErrors.h"

#include "core/SameBytes.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace payroll {

TableInspection inspectTable(const QString &folder, const QString &name)
{
    const auto table = Database::at(folder)->loadedTable(name);
    TableInspection inspection;
    inspection.path = table->path();
    inspection.fields = table->fields();
    inspection.indexProblem = primaryIndexProblem(table->file(), primaryIndexPath(table->path()));
    return inspection;
}

QVector<Row> distinctValues(const QString &folder, const QString &tableName, const QStringList &fields)
{
    const auto table = Database::at(folder)->loadedTable(tableName);
    std::vector<int> columns;
    for (const QString &field : fields) {
        const int column = table->columnIndex(field);
        if (column < 0)
            throw DatabaseError(errors::fieldNotFound(field, tableName));
        columns.push_back(column);
    }
    QVector<Row> found;
    std::unordered_set<std::string> seen;
    std::string key;
    // A table kept in key order repeats a combination over long runs of
    // records: a record like the one before needs no look-up. The bytes
    // from the first field to the end of the last are compared at once; a
    // field between them that changed only costs the look-up.
    int from = table->file().header().recordSize, to = 0;
    for (int column : columns) {
        const ColumnLayout &c = table->columns()[std::size_t(column)];
        from = std::min(from, c.offset);
        to = std::max(to, c.offset + c.bytes);
    }
    const char *previous = nullptr;
    const core::SameBytes covering(std::size_t(to - from), std::size_t(table->file().header().recordSize - from));
    const auto likePrevious = [&](const char *record) { return covering.same(record + from, previous + from); };
    table->file().forEachRecord([&](int r, const char *record) {
        if (previous && likePrevious(record))
            return;
        previous = record;
        key.clear();
        for (int column : columns) {
            const std::string_view bytes = table->keyIn(record, column);
            // Each part prefixed by its length: no two combinations read alike.
            key.push_back(char(bytes.size()));
            key.append(bytes);
        }
        if (!seen.insert(key).second)
            return;
        Row row;
        row.reserve(int(columns.size()));
        for (int column : columns)
            row.append(table->isNull(r, column) ? QVariant() : table->value(r, column));
        found.append(std::move(row));
    });
    return found;
}

}  // namespace payroll
