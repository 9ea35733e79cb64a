// Memo and BLOB fields: the record holds the first bytes of the contents
// (the leader) and a pointer into the .MB file beside the table.

#include "ParadoxTable.h"

#include "DatabaseError.h"
#include "TableErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace payroll {

namespace {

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
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

}  // namespace

const QByteArray &ParadoxTable::blobFile() const
{
    if (!m_blobFile) {
        const QString path = blobPathOf(this->path());
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            return *(m_blobFile = std::make_unique<QByteArray>());
        m_blobFile = std::make_unique<QByteArray>(file.readAll());
    }
    return *m_blobFile;
}

QByteArray ParadoxTable::blobData(int recordNumber, int column) const
{
    const ColumnLayout &c = columns()[std::size_t(column)];
    const char *bytes = fieldBytes(recordNumber, column);
    const int leader = c.bytes - 10;
    const std::uint32_t pointer = le(bytes + leader, 4);
    const std::uint32_t length = le(bytes + leader + 4, 4);
    if (length == 0)
        return {};
    if (length <= std::uint32_t(leader))
        return QByteArray(bytes, int(length));

    const auto unreadable = [&](const QString &reason) {
        throw DatabaseError(errors::fieldUnreadable(m_name, m_folder, c.info.name, reason));
    };
    const QByteArray &mb = blobFile();
    if (mb.isEmpty())
        unreadable(QStringLiteral("arquivo .MB não encontrado"));
    const qint64 blockStart = pointer & 0xFFFFFF00u;
    const int slot = int(pointer & 0xFF);
    if (blockStart + 12 > mb.size())
        unreadable(QStringLiteral("arquivo .MB danificado"));
    const char *block = mb.constData() + blockStart;
    qint64 dataStart = 0;
    if (slot == 0xFF) {
        // A block of its own: type, block count, length, modification number, data.
        if (block[0] != 2 || le(block + 3, 4) != length)
            unreadable(QStringLiteral("arquivo .MB danificado"));
        dataStart = blockStart + 9;
    } else {
        // A shared block: a table of 64 five-byte entries after a 12-byte head.
        if (block[0] != 3 || slot >= 64)
            unreadable(QStringLiteral("arquivo .MB danificado"));
        const char *entry = block + 12 + slot * 5;
        const std::uint32_t stored = (le(entry + 1, 1) - 1) * 16 + le(entry + 4, 1);
        if (stored != length)
            unreadable(QStringLiteral("arquivo .MB danificado"));
        dataStart = blockStart + qint64(le(entry, 1)) * 16;
    }
    if (dataStart + qint64(length) > mb.size())
        unreadable(QStringLiteral("arquivo .MB danificado"));
    return mb.mid(dataStart, qint64(length));
}

}  // namespace payroll
