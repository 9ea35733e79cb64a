#pragma once

// Internal to the payroll layer: one .DB file read into memory, checked,
// and decoded a field at a time when asked.

#include "Field.h"

#include "core/CodePage.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace payroll {

// Where a column lies in a record and how its bytes read.
struct ColumnLayout {
    FieldInfo info;
    int type = 0;    // pxlib's type code
    int offset = 0;  // in the record
    int bytes = 0;   // bytes in the record
    int decimals = 0;  // BCD only
};

// Record numbers whose field holds one value, grouped by the field's raw
// bytes (text without its trailing zero bytes). Built on the first lookup
// of the column; an empty field is not listed (it equals nothing).
class ColumnIndex {
public:
    std::span<const std::uint32_t> find(std::string_view key) const;
    std::size_t distinctCount() const { return m_groups.size(); }

private:
    friend class ParadoxTable;
    struct Group {
        std::uint32_t start = 0;
        std::uint32_t count = 0;
    };
    std::unordered_map<std::string_view, Group> m_groups;
    std::vector<std::uint32_t> m_records;  // record numbers, grouped, each group in file order
};

class ParadoxTable {
public:
    // Reads and checks the file. Throws DatabaseError naming `tableName` and
    // `folder` when it is missing, unreadable, damaged or no Paradox table.
    static std::shared_ptr<ParadoxTable> load(const QString &path, const QString &tableName, const QString &folder);

    const QString &path() const { return m_path; }
    const QString &name() const { return m_name; }
    const QString &folder() const { return m_folder; }
    core::CodePage codePage() const { return m_codePage; }
    int keyFieldCount() const { return m_keyFieldCount; }

    FieldList fields() const;
    const std::vector<ColumnLayout> &columns() const { return m_columns; }
    int columnIndex(const QString &name) const;  // case-insensitive; -1 when absent
    int recordCount() const { return int(m_recordOffsets.size()); }

    const char *record(int recordNumber) const { return m_file.constData() + m_recordOffsets[std::size_t(recordNumber)]; }
    const char *fieldBytes(int recordNumber, int column) const { return record(recordNumber) + m_columns[std::size_t(column)].offset; }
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

    [[noreturn]] void fail(const QString &what) const;

private:
    ParadoxTable() = default;
    void readHeader();
    void readSchemaWithPxlib();
    void walkBlocks();
    const QByteArray &blobFile() const;

    QString m_path;
    QString m_name;
    QString m_folder;
    QByteArray m_file;
    std::vector<ColumnLayout> m_columns;
    std::vector<std::uint32_t> m_recordOffsets;
    core::CodePage m_codePage = core::CodePage::Windows1252;
    int m_keyFieldCount = 0;

    // What the header says.
    int m_recordSize = 0;
    int m_headerSize = 0;
    int m_blockSize = 0;
    int m_fileBlocks = 0;
    int m_firstBlock = 0;
    std::int64_t m_numRecords = 0;
    int m_numFields = 0;
    int m_versionId = 0;
    int m_fileType = 0;

    mutable std::vector<std::unique_ptr<ColumnIndex>> m_indexes;
    mutable std::unique_ptr<QByteArray> m_blobFile;
};

}  // namespace payroll
