// Copying a shipped table pair into a company folder (copyTablePairIfMissing
// in ParadoxFile.h): under the table's write lock, each file under a
// temporary name of the kind a table write uses, the index named first and
// the data last.

#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "payroll/write/TableLock.h"
#include "payroll/write/TableSwitch.h"

#include "core/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>

namespace payroll {

namespace {

// The shipped tables are small: a larger file is no reference table.
constexpr qint64 kLargestShippedFile = 16 * 1024 * 1024;

struct CopyError {
    QString fileName;
    QString reason;
};

QString reasonOf(int errorNumber)
{
    return errorNumber ? core::systemErrorText(errorNumber) : QString("o sistema não informou o motivo");
}

QByteArray shippedBytes(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const core::FileKind kind = core::fileKind(path);
    if (kind != core::FileKind::Regular)
        throw CopyError{name,
                        QString("o arquivo do programa é %1, não um arquivo comum").arg(core::fileKindText(kind))};
    QFile file(path);
    core::clearSystemError();
    if (!file.open(QIODevice::ReadOnly))
        throw CopyError{name, reasonOf(core::lastSystemError())};
    if (file.size() > kLargestShippedFile)
        throw CopyError{name, QString("o arquivo do programa é grande demais para uma tabela de referência")};
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        throw CopyError{name, reasonOf(EIO)};
    return bytes;
}

// Names the temporary copies as a table write names its own, so that a
// copy cut short leaves what the next write of the table removes.
QString temporaryName(const QString &table, const QString &extension)
{
    static std::atomic<int> counter{0};
    return QString("%1.quiravo%2-%3.%4").arg(table).arg(core::currentProcessId()).arg(++counter).arg(extension);
}

class PairCopy {
public:
    PairCopy(const QString &fromFolder, const QString &toFolder, const QString &table)
        : m_from(fromFolder), m_to(toFolder), m_table(table)
    {
    }

    void run()
    {
        const QString dbName = m_table + ".DB";
        const QString pxName = m_table + ".px";
        const QString shippedDb = core::findEntryIgnoringCase(m_from, dbName);
        const QString shippedPx = core::findEntryIgnoringCase(m_from, pxName);
        const QString companyDb = core::findEntryIgnoringCase(m_to, dbName);
        const bool indexMissing = core::findEntryIgnoringCase(m_to, pxName).isEmpty();
        if (!companyDb.isEmpty()) {
            // Only the shipped table itself may take the shipped index.
            if (indexMissing && !shippedPx.isEmpty() && !shippedDb.isEmpty()
                && sameBytes(sourcePath(shippedDb), targetPath(companyDb)))
                copyPair({}, shippedPx);
            return;
        }
        copyPair(shippedDb, indexMissing ? shippedPx : QString());
    }

private:
    QString sourcePath(const QString &name) const { return QDir(m_from).filePath(name); }
    QString targetPath(const QString &name) const { return QDir(m_to).filePath(name); }

    static bool sameBytes(const QString &a, const QString &b)
    {
        QFile first(a);
        QFile second(b);
        return first.size() == second.size() && first.size() <= kLargestShippedFile && first.open(QIODevice::ReadOnly)
            && second.open(QIODevice::ReadOnly) && first.readAll() == second.readAll();
    }

    // Writes the shipped file under a temporary name in the target folder.
    QString stage(const QString &shipped, const QString &extension)
    {
        const QString temporary = targetPath(temporaryName(m_table, extension));
        m_staged.append(temporary);
        int error = 0;
        if (!core::writeWholeFile(temporary, shippedBytes(sourcePath(shipped)), error))
            throw CopyError{shipped, reasonOf(error)};
        return temporary;
    }

    void publish(const QString &temporary, const QString &name)
    {
        int error = 0;
        // A file that appeared meanwhile under the name is kept.
        if (!core::publishNewFile(temporary, targetPath(name), error) && error != EEXIST)
            throw CopyError{name, reasonOf(error)};
    }

    void copyPair(const QString &shippedDb, const QString &shippedPx)
    {
        if (shippedDb.isEmpty() && shippedPx.isEmpty())
            return;
        // Under the table's write lock: another process may be copying too,
        // and leftovers of an earlier copy go first.
        const QString dbPath = targetPath(m_table + ".DB");
        const TableWriteLock lock(dbPath, TableWriteLock::PayrollLock::Ignore);
        removeSwitchLeftovers(dbPath);
        try {
            const QString px = shippedPx.isEmpty() ? QString() : stage(shippedPx, "px");
            faults::failIfAsked(faults::FailAt::ReferenceIndexCopied);
            const QString db = shippedDb.isEmpty() ? QString() : stage(shippedDb, "DB");
            faults::failIfAsked(faults::FailAt::ReferenceDataCopied);
            if (!px.isEmpty())
                publish(px, shippedPx);
            faults::failIfAsked(faults::FailAt::ReferenceIndexRenamed);
            if (!db.isEmpty())
                publish(db, shippedDb);
        } catch (const CopyError &) {
            for (const QString &path : m_staged)
                QFile::remove(path);
            throw;
        }
    }

    QString m_from;
    QString m_to;
    QString m_table;
    QStringList m_staged;
};

}  // namespace

void copyTablePairIfMissing(const QString &fromFolder, const QString &toFolder, const QString &table)
{
    try {
        PairCopy(fromFolder, toFolder, table).run();
    } catch (const CopyError &error) {
        throw DatabaseError(QString("Não foi possível copiar a tabela %1 (arquivo %2) para a pasta %3: %4.")
                                .arg(table, error.fileName, QDir::toNativeSeparators(toFolder), error.reason));
    }
}

}  // namespace payroll
