// Memo and BLOB fields: the record holds the first bytes of the contents
// (the leader), a pointer into the .MB file beside the table and the length.
// Every offset the pointer leads to is checked against the .MB file's size:
// a damaged or short .MB gives an error naming it, never a read past its end.

#include "payroll/read/ParadoxTable.h"

#include "payroll/DatabaseError.h"
#include "payroll/read/TableErrors.h"

#include <QDir>
#include <QFileInfo>

namespace payroll {

namespace {

// The .MB file is made of 4 KB blocks: a block of its own per large value
// (type 2), or a block shared by up to 64 small values (type 3).
constexpr qint64 kMbBlock = 4096;
constexpr int kOwnBlockHead = 9;  // type, block count, length, modification number
constexpr int kSharedBlockHead = 12;
constexpr int kSlotBytes = 5;
constexpr int kSlots = 64;

// Pointers into the .MB are 32 bits wide.
constexpr qint64 kLargestMb = 0xFFFFFFFFLL;

std::uint32_t le(const char *bytes, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// The .MB file of a table: same base name, extension matched without regard to case.
QString blobPathOf(const QString &tablePath)
{
    const QFileInfo info(tablePath);
    const QDir dir = info.dir();
    const QString wanted = info.completeBaseName() + QStringLiteral(".MB");
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(wanted);
}

}  // namespace

const ParadoxTable::BlobFile &ParadoxTable::blobFile() const
{
    if (!m_blobFile) {
        auto file = std::make_unique<BlobFile>();
        const QString path = blobPathOf(this->path());
        file->name = QFileInfo(path).fileName();
        QString error;
        switch (readRegularFile(path, kLargestMb, file->bytes, error)) {
        case FileProblem::None:
            if (file->bytes.isEmpty())
                file->problem = QStringLiteral("arquivo %1 vazio").arg(file->name);
            break;
        case FileProblem::Missing: file->problem = QStringLiteral("arquivo %1 não encontrado").arg(file->name); break;
        case FileProblem::NotRegular:
            file->problem = QStringLiteral("%1 não é um arquivo comum").arg(file->name);
            break;
        case FileProblem::Unreadable:
            file->problem = QStringLiteral("arquivo %1 ilegível (%2)").arg(file->name, error);
            break;
        case FileProblem::TooLarge:
            file->problem = QStringLiteral("arquivo %1 maior que o formato permite").arg(file->name);
            break;
        }
        m_blobFile = std::move(file);
    }
    return *m_blobFile;
}

QByteArray ParadoxTable::blobData(int recordNumber, int column) const
{
    const ColumnLayout &c = columns()[std::size_t(column)];
    const char *bytes = fieldBytes(recordNumber, column);
    const int leader = c.bytes - 10;  // the reader allows no memo field under 11 bytes
    const std::uint32_t pointer = le(bytes + leader, 4);
    const std::uint32_t length = le(bytes + leader + 4, 4);
    if (length == 0)
        return {};
    if (length <= std::uint32_t(leader))
        return QByteArray(bytes, int(length));

    const BlobFile &mb = blobFile();
    const auto unreadable = [&](const QString &reason) {
        throw DatabaseError(errors::fieldUnreadable(m_name, m_folder, c.info.name, reason));
    };
    const auto damaged = [&] { unreadable(QStringLiteral("arquivo %1 danificado").arg(mb.name)); };
    if (!mb.problem.isEmpty())
        unreadable(mb.problem);
    const qint64 size = mb.bytes.size();
    const qint64 blockStart = pointer & 0xFFFFFF00u;
    const int slot = int(pointer & 0xFF);
    if (blockStart + kSharedBlockHead > size)
        damaged();
    const char *block = mb.bytes.constData() + blockStart;
    qint64 dataStart = 0;
    qint64 dataEnd = 0;  // of the space the value may take
    if (slot == 0xFF) {
        if (block[0] != 2 || le(block + 3, 4) != length)
            damaged();
        dataStart = blockStart + kOwnBlockHead;
        dataEnd = blockStart + qint64(le(block + 1, 2)) * kMbBlock;
    } else {
        if (block[0] != 3 || slot >= kSlots)
            damaged();
        const qint64 entryAt = blockStart + kSharedBlockHead + qint64(slot) * kSlotBytes;
        if (entryAt + kSlotBytes > size)
            damaged();
        const char *entry = mb.bytes.constData() + entryAt;
        const std::uint32_t sixteens = le(entry + 1, 1);
        if (sixteens == 0 || (sixteens - 1) * 16 + le(entry + 4, 1) != length)
            damaged();
        dataStart = blockStart + qint64(le(entry, 1)) * 16;
        dataEnd = blockStart + kMbBlock;
    }
    if (dataStart + qint64(length) > std::min(dataEnd, size))
        damaged();
    return mb.bytes.mid(dataStart, qint64(length));
}

}  // namespace payroll
