#pragma once

// Internal to the payroll layer: one .DB file mapped into memory (or read
// whole) and checked by ParadoxReader, decoded a field at a time when asked.

#include "payroll/Field.h"
#include "payroll/read/ParadoxReader.h"

#include "core/CodePage.h"
#include "core/PackedKeyMap.h"
#include "core/SameBytes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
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
    // Reads and checks the file. Throws DatabaseError naming the table file
    // and its folder when it is missing, unreadable, damaged or no Paradox
    // table. Later messages (a memo that cannot be read) name `tableName`.
    static std::shared_ptr<ParadoxTable> load(const QString &path, const QString &tableName, const QString &folder);

    const QString &path() const { return m_file.path(); }
    const QString &name() const { return m_name; }
    const QString &folder() const { return m_folder; }
    core::CodePage codePage() const { return m_file.header().codePage; }
    int keyFieldCount() const { return m_file.header().keyFieldCount; }
    const ParadoxReader &file() const { return m_file; }
    // The file's state when it was read, and whether it still holds it.
    const core::FileStamp &stamp() const { return m_file.stamp(); }
    bool stillAsRead() const { return m_file.stillAsRead(); }

    FieldList fields() const { return m_file.fields(); }
    const std::vector<ColumnLayout> &columns() const { return m_file.columns(); }
    int columnIndex(const QString &name) const;  // case-insensitive; -1 when absent
    int recordCount() const { return m_file.recordCount(); }

    const char *record(int recordNumber) const
    {
        return m_kept.places.size() == 0 ? m_file.record(recordNumber) : keptOrMapped(recordNumber);
    }

    // Keeps the records holding these keys in a column, and copies of their
    // bytes, gathered in one pass; record() reads the copies from then on.
    // A job about one employee, or a batch about a month's dismissed, reads
    // those records statement after statement: gathering them costs less
    // than indexing the column, and reading them in place would bring the
    // whole file into memory (the system maps the pages around every page
    // read, and one employee's records lie all over the file).
    void keepRecordsHolding(int column, const std::vector<std::string> &keys) const;
    // The kept records of a key, in file order; null when the column's
    // records are not kept for it.
    const std::vector<std::uint32_t> *keptRecords(int column, std::string_view key) const;
    bool keepsRecordsOf(int column) const { return m_kept.column == column; }
    void dropKeptRecords() const { m_kept = {}; }
    const char *fieldBytes(int recordNumber, int column) const
    {
        return record(recordNumber) + columns()[std::size_t(column)].offset;
    }
    // The field's bytes as an index compares them; empty for an empty field.
    std::string_view key(int recordNumber, int column) const { return keyIn(record(recordNumber), column); }
    std::string_view keyIn(const char *record, int column) const;
    bool isNull(int recordNumber, int column) const;
    // Throws DatabaseError naming the table and field for a value that
    // cannot be read (a memo whose .MB file is missing or damaged).
    QVariant value(int recordNumber, int column) const;
    Row row(int recordNumber) const;

    // Memo and BLOB contents kept in the .MB file beside the table.
    QByteArray blobData(int recordNumber, int column) const;

    // The index of a column, built on first use.
    const ColumnIndex &index(int column) const;
    bool hasIndex(int column) const { return m_indexes[std::size_t(column)] != nullptr; }
    // About how many distinct values the column holds, from records spread
    // over the whole file: a statement indexes only its most selective key.
    std::size_t estimatedDistinct(int column) const;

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

    const char *keptOrMapped(int recordNumber) const;

    ParadoxReader m_file;
    QString m_name;
    QString m_folder;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct Kept {
        int column = -1;
        std::unordered_map<std::string, std::vector<std::uint32_t>, TextHash, std::equal_to<>> groups;
        core::PackedKeyMap<std::uint32_t> places;  // record -> its copy's place in bytes
        std::string bytes;                         // the copies, one after the other
        // The record read last: a statement reads a record's fields one by one.
        std::uint32_t lastRecord = 0;
        const char *lastBytes = nullptr;
    };
    mutable Kept m_kept;

    mutable std::vector<std::unique_ptr<ColumnIndex>> m_indexes;
    mutable std::vector<std::size_t> m_estimates;  // 0: not yet sampled
    mutable std::unique_ptr<const BlobFile> m_blobFile;
};

// A key a record must hold, equal to comparing ParadoxTable::key with it;
// a text is compared in place (keys are short), without first measuring
// the field.
class KeyCheck {
public:
    KeyCheck(const ParadoxTable &table, int column, std::string_view key);

    // Whether a record's bytes hold the key.
    bool heldIn(const char *record) const
    {
        if (!m_alpha)
            return m_table->keyIn(record, m_column) == m_key;
        return !m_impossible && m_text.same(record + m_offset, m_expected.data());
    }

private:
    const ParadoxTable *m_table;
    int m_column;
    std::string_view m_key;
    std::size_t m_offset = 0;  // of the field in the record
    bool m_alpha = false;
    bool m_impossible = false;
    // A text's bytes as the field holds the key: the key and, when it is
    // shorter than the field, the zero byte that ends it (zero-filled past
    // that, so that the bytes can be read as numbers).
    std::string m_expected;
    core::SameBytes m_text{0, 0};
};

}  // namespace payroll
