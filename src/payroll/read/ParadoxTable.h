#pragma once

// Internal to the payroll layer: one .DB file read into memory and checked
// by ParadoxReader, decoded a field at a time when asked.

#include "payroll/Field.h"
#include "payroll/read/ParadoxReader.h"

#include "core/CodePage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace payroll {

// Record numbers whose field holds one value, grouped by the field's raw
// bytes (text without its trailing zero bytes). Built on the first lookup
// of the column; an empty field is not listed (it equals nothing).
class ColumnIndex {
public:
    std::span<const std::uint32_t> find(std::string_view key) const;
    std::size_t distinctCount() const { return m_groups.size(); }

    // Whether a record's field holds the key, answered from a small array
    // of group numbers instead of the record itself: checking a group of
    // records scattered over a large file against a second key then stays
    // in the cache. Nothing (std::nullopt) when the column has too many
    // distinct values for that array.
    class Membership {
    public:
        bool heldBy(std::uint32_t record) const
        {
            return m_wide ? m_index->m_wideGroupOf[record] == m_group : m_index->m_narrowGroupOf[record] == m_group;
        }

    private:
        friend class ColumnIndex;
        const ColumnIndex *m_index = nullptr;
        std::uint16_t m_group = 0;
        bool m_wide = false;
    };
    std::optional<Membership> membership(std::string_view key) const;

private:
    friend class ParadoxTable;
    struct Group {
        std::uint32_t start = 0;
        std::uint32_t count = 0;
        std::uint32_t id = 0;  // its number in the group arrays
    };
    std::unordered_map<std::string_view, Group> m_groups;
    std::vector<std::uint32_t> m_records;  // record numbers, grouped, each group in file order
    // The group of every record (the last number for an empty field): bytes
    // when there are few groups, 16 bits when there are more, else none.
    std::vector<std::uint8_t> m_narrowGroupOf;
    std::vector<std::uint16_t> m_wideGroupOf;
};

class ParadoxTable {
public:
    // Reads and checks the file. Throws DatabaseError naming the table file
    // and its folder when it is missing, unreadable, damaged or no Paradox
    // table. Later messages (a memo that cannot be read) name `tableName`.
    static std::shared_ptr<ParadoxTable> load(const QString &path, const QString &tableName, const QString &folder);

    const QString &path() const { return m_file.path(); }
    const QString &name() const { return m_name; }
    const QString &folder() const { return m_folder; }
    core::CodePage codePage() const { return m_file.header().codePage; }
    int keyFieldCount() const { return m_file.header().keyFieldCount; }

    FieldList fields() const { return m_file.fields(); }
    const std::vector<ColumnLayout> &columns() const { return m_file.columns(); }
    int columnIndex(const QString &name) const;  // case-insensitive; -1 when absent
    int recordCount() const { return m_file.recordCount(); }

    const char *record(int recordNumber) const { return m_file.record(recordNumber); }
    const char *fieldBytes(int recordNumber, int column) const
    {
        return record(recordNumber) + columns()[std::size_t(column)].offset;
    }
    // The field's bytes as an index compares them; empty for an empty field.
    std::string_view key(int recordNumber, int column) const;

    bool isNull(int recordNumber, int column) const;
    // Throws DatabaseError naming the table and field for a value that
    // cannot be read (a memo whose .MB file is missing or damaged).
    QVariant value(int recordNumber, int column) const;
    Row row(int recordNumber) const;

    // Memo and BLOB contents kept in the .MB file beside the table.
    QByteArray blobData(int recordNumber, int column) const;

    const ColumnIndex &index(int column) const;
    // Builds the indexes of several columns in one pass over the records.
    void buildIndexes(const std::vector<int> &columns) const;

private:
    ParadoxTable(ParadoxReader file, const QString &tableName, const QString &folder)
        : m_file(std::move(file)), m_name(tableName), m_folder(folder)
    {
    }
    struct BlobFile {
        QString name;  // the .MB file's name, for messages
        QByteArray bytes;
        QString problem;  // why it cannot be read; empty when it can
    };
    const BlobFile &blobFile() const;

    ParadoxReader m_file;
    QString m_name;
    QString m_folder;

    mutable std::vector<std::unique_ptr<ColumnIndex>> m_indexes;
    mutable std::unique_ptr<const BlobFile> m_blobFile;
};

}  // namespace payroll
