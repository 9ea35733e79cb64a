#pragma once

// Internal to the payroll layer: the one reader of a .DB file's header,
// field list and chain of data blocks. The table cache reads tables through
// it and the writer reads back through it what it wrote, so both hold a
// file to the same checks and refuse it with the same message. pxlib then
// reads the same bytes on its own and must agree.

#include "payroll/DatabaseError.h"
#include "payroll/Field.h"

#include "core/CodePage.h"
#include "core/Prefetch.h"
#include "core/SystemFiles.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace payroll {

// Where a column lies in a record and how its bytes read.
struct ColumnLayout {
    FieldInfo info;
    int type = 0;      // pxlib's type code
    int offset = 0;    // in the record
    int bytes = 0;     // bytes in the record
    int decimals = 0;  // BCD only
};

// What the header of a .DB file says, once checked against the file.
struct TableHeader {
    int versionId = 0;  // byte 0x39: 3 (Paradox 3.0) to 12 (Paradox 7)
    int fileType = 0;   // pxlib's pxfFileTypIndexDB or pxfFileTypNonIndexDB
    int recordSize = 0;
    int headerSize = 0;
    int blockSize = 0;  // bytes
    int fileBlocks = 0;
    int firstBlock = 0;
    std::int64_t numRecords = 0;
    int keyFieldCount = 0;   // 0 for a table without primary key
    int indexLevels = 0;     // of a primary index file
    int codePageNumber = 0;  // as the header says; 0 when it says nothing
    core::CodePage codePage = core::CodePage::Windows1252;
};

// A file the reader refused. The message, for the operator, names the table
// file and its folder; reason() is the reason alone, for callers that name
// the file their own way.
class TableFileError : public DatabaseError {
public:
    TableFileError(const QString &message, const QString &reason) : DatabaseError(message), m_reason(reason) { }
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

// Why a whole file could not be read.
enum class FileProblem { None, Missing, NotRegular, Unreadable, TooLarge };

// Reads a regular file (or a link to one) whole when it holds at most
// `largest` bytes; a device, a pipe or a folder is never opened for
// reading, since it would never end or never start. `error` says why, in
// Portuguese, when the file is unreadable.
FileProblem readRegularFile(const QString &path, qint64 largest, QByteArray &bytes, QString &error);

// A pass over a whole large mapped file: every few megabytes read, the
// pages go back to the system, and when the pass ends later reads bring in
// only the pages they need. A pass then holds a window of the file, not all
// of it; a small or copied file is left as it is.
class PagePass {
public:
    explicit PagePass(const core::ReadOnlyFile &file);
    ~PagePass();
    PagePass(const PagePass &) = delete;
    PagePass &operator=(const PagePass &) = delete;

    void read(std::size_t bytes)
    {
        if (m_active && (m_read += bytes) >= kWindow) {
            m_file.givePagesBack();
            m_read = 0;
        }
    }

private:
    static constexpr std::size_t kWindow = std::size_t(8) << 20;
    const core::ReadOnlyFile &m_file;
    bool m_active = false;
    std::size_t m_read = 0;
};

class ParadoxReader {
public:
    // Reads the regular file at `path` whole and checks it. Throws
    // TableFileError when it is missing, no regular file, unreadable,
    // damaged, protected by a password or no Paradox table.
    static ParadoxReader read(const QString &path);
    // The same, with the file mapped into memory instead of copied where it
    // lies on a local disk: the reader then holds the open file, and its
    // bytes follow changes made in place until stillAsRead() says so.
    static ParadoxReader map(const QString &path);
    // The same for the data file of a secondary index (.Xnn, .XGn): a
    // Paradox file of records like a table's, of other file types.
    static ParadoxReader readSecondaryIndex(const QString &path);
    // The same for a primary index file (.PX): checked here before pxlib
    // reads its entries, which it does trusting the header's counts.
    static ParadoxReader readPrimaryIndex(const QString &path);

    const QString &path() const { return m_path; }
    const char *data() const { return m_file->data(); }
    qint64 size() const { return m_file->size(); }
    // The open file's stamp when it was read, and whether it still holds
    // what was read (same size, time and identity); a reader of a copy is
    // always what it read.
    const core::FileStamp &stamp() const { return m_file->stamp(); }
    bool stillAsRead() const;
    const TableHeader &header() const { return m_header; }
    const std::vector<ColumnLayout> &columns() const { return m_columns; }
    FieldList fields() const;

    // Records in file order, as the block chain holds them.
    int recordCount() const { return int(m_recordCount); }
    std::uint32_t recordOffset(int recordNumber) const
    {
        std::size_t link = m_sampledLinks[std::size_t(recordNumber) >> kSampleShift];
        while (link + 1 < m_placed.size() && m_placed[link + 1].firstRecord <= recordNumber)
            ++link;
        const Placed &block = m_placed[link];
        return block.firstOffset + std::uint32_t(recordNumber - block.firstRecord) * std::uint32_t(m_header.recordSize);
    }
    const char *record(int recordNumber) const { return m_file->data() + recordOffset(recordNumber); }
    // The data block (numbered from 1) that holds a record.
    int blockOf(int recordNumber) const;

    // The chain of data blocks as walked, each with its records.
    struct Block {
        int number = 0;
        int records = 0;
    };
    const std::vector<Block> &chain() const { return m_chain; }

    const core::ReadOnlyFile &file() const { return *m_file; }

    // Every record in file order with its bytes, block after block: the
    // quick way through the whole file. The pages read are given back as
    // the pass goes, unless lookups into them follow (Pages::Keep).
    enum class Pages { GiveBack, Keep };
    template <typename Visit>
    void forEachRecord(Visit visit, Pages pages = Pages::GiveBack) const
    {
        forEachRecordIn(wholeChain(), visit, pages);
    }

    // Links [first, second) of the chain, at least those whose blocks can
    // hold records with this text in the leading key field. A keyed table
    // keeps its records in key order, so they are a range, found by the
    // blocks' first records. It is the whole chain unless the leading
    // field is a text and both the key and every block's first leading text
    // are digits in order: Paradox's sort orders agree with byte order on
    // digits (a year, a month), not on letters.
    using Links = std::pair<std::size_t, std::size_t>;
    Links linksHoldingLeading(std::string_view key) const;
    Links wholeChain() const { return {0, m_chain.size()}; }
    // The same for a key in any column: only the leading one narrows it.
    Links linksHolding(int column, std::string_view key) const
    {
        return column == 0 ? linksHoldingLeading(key) : wholeChain();
    }

    // The first record's key bytes of a link of a keyed table, as the walk
    // of the chain noted them.
    std::string_view firstKey(std::size_t link) const
    {
        return {m_firstKeys.data() + link * std::size_t(m_keyBytes), std::size_t(m_keyBytes)};
    }
    int keyBytes() const { return m_keyBytes; }

    template <typename Visit>
    void forEachRecordIn(Links links, Visit visit, Pages pages = Pages::GiveBack) const
    {
        std::optional<PagePass> pass;
        if (pages == Pages::GiveBack)
            pass.emplace(*m_file);
        const auto size = std::uint32_t(m_header.recordSize);
        int recordNumber = links.first < m_placed.size() ? m_placed[links.first].firstRecord : 0;
        for (std::size_t link = links.first; link < links.second; ++link) {
            if (pass)
                pass->read(std::size_t(m_header.blockSize));
            // The processor follows the records of a block, not the jump to
            // the next one: each record asks for its place a few blocks on.
            const char *at = m_file->data() + m_placed[link].firstOffset;
            const std::ptrdiff_t ahead = link + kLinksAhead < links.second
                ? std::ptrdiff_t(m_placed[link + kLinksAhead].firstOffset) - std::ptrdiff_t(m_placed[link].firstOffset)
                : 0;
            for (int i = 0; i < m_chain[link].records; ++i, ++recordNumber, at += size) {
                if (ahead != 0)
                    core::prefetch(at + ahead);
                visit(recordNumber, at);
            }
        }
    }

private:
    static constexpr std::size_t kLinksAhead = 4;
    enum class Kind { Table, SecondaryIndex, PrimaryIndex };
    explicit ParadoxReader(const QString &path) : m_path(path) { }
    static ParadoxReader read(const QString &path, Kind kind, core::ReadOnlyFile::How how);
    void readFile(core::ReadOnlyFile::How how);
    void readHeader();
    void readFields();
    void readIndexFields(int fieldInfo);
    void place(ColumnLayout column, FieldKind kind, int size, int &offset);
    std::vector<Block> walkBlocks();
    void crossCheckWithPxlib(const std::vector<Block> &chain);
    [[noreturn]] void damaged(const QString &reason) const;
    [[noreturn]] void refuse(const QString &message, const QString &reason) const;

    QString m_path;
    Kind m_kind = Kind::Table;
    std::shared_ptr<const core::ReadOnlyFile> m_file;
    TableHeader m_header;
    int m_numFields = 0;
    std::vector<ColumnLayout> m_columns;
    // Where records lie: each link's first record and where it starts in
    // the file, and the link of every 32nd record (block numbers are 16
    // bits, so is a link). A record's link is a step or two on from the
    // one noted before it: a large table costs no memory per record.
    struct Placed {
        int firstRecord = 0;
        std::uint32_t firstOffset = 0;
    };
    static constexpr int kSampleShift = 5;
    std::vector<std::uint16_t> m_sampledLinks;
    std::vector<Placed> m_placed;
    std::vector<Block> m_chain;
    std::int64_t m_recordCount = 0;
    // A keyed table's first key of each link, copied while the walk reads
    // the block: checks of the primary index and searches for a key range
    // need not read the blocks again.
    int m_keyBytes = 0;
    std::vector<char> m_firstKeys;
    bool m_leadsInDigitOrder = false;  // see linksHoldingLeading()
    std::string_view leadingText(std::size_t link) const;
};
}  // namespace payroll
