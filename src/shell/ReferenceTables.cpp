#include "ReferenceTables.h"

#include "DriveMap.h"

#include "core/SystemFiles.h"
#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "payroll/TableLock.h"
#include "payroll/TableSwitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>

namespace shell {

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
    PairCopy(const QString &programFolder, const QString &companyFolder, const QString &table)
        : m_program(programFolder), m_company(companyFolder), m_table(table)
    {
    }

    void run()
    {
        const QString dbName = m_table + ".DB";
        const QString pxName = m_table + ".px";
        const QString shippedDb = findEntryIgnoringCase(m_program, dbName);
        const QString shippedPx = findEntryIgnoringCase(m_program, pxName);
        const QString companyDb = findEntryIgnoringCase(m_company, dbName);
        const bool indexMissing = findEntryIgnoringCase(m_company, pxName).isEmpty();
        if (!companyDb.isEmpty()) {
            // Only the shipped table itself may take the shipped index.
            if (indexMissing && !shippedPx.isEmpty() && !shippedDb.isEmpty()
                && sameBytes(programPath(shippedDb), companyPath(companyDb)))
                copyPair({}, shippedPx);
            return;
        }
        copyPair(shippedDb, indexMissing ? shippedPx : QString());
    }

private:
    QString programPath(const QString &name) const { return QDir(m_program).filePath(name); }
    QString companyPath(const QString &name) const { return QDir(m_company).filePath(name); }

    static bool sameBytes(const QString &a, const QString &b)
    {
        QFile first(a);
        QFile second(b);
        return first.size() == second.size() && first.size() <= kLargestShippedFile && first.open(QIODevice::ReadOnly)
            && second.open(QIODevice::ReadOnly) && first.readAll() == second.readAll();
    }

    // Writes the shipped file under a temporary name in the company folder.
    QString stage(const QString &shipped, const QString &extension)
    {
        const QString temporary = companyPath(temporaryName(m_table, extension));
        m_staged.append(temporary);
        int error = 0;
        if (!core::writeWholeFile(temporary, shippedBytes(programPath(shipped)), error))
            throw CopyError{shipped, reasonOf(error)};
        return temporary;
    }

    void publish(const QString &temporary, const QString &name)
    {
        int error = 0;
        // A file that appeared meanwhile under the name is kept.
        if (!core::publishNewFile(temporary, companyPath(name), error) && error != EEXIST)
            throw CopyError{name, reasonOf(error)};
    }

    void copyPair(const QString &shippedDb, const QString &shippedPx)
    {
        if (shippedDb.isEmpty() && shippedPx.isEmpty())
            return;
        // Under the table's write lock: another process may be copying too,
        // and leftovers of an earlier copy go first.
        const QString dbPath = companyPath(m_table + ".DB");
        const payroll::TableWriteLock lock(dbPath, payroll::TableWriteLock::PayrollLock::Ignore);
        payroll::removeSwitchLeftovers(dbPath);
        try {
            const QString px = shippedPx.isEmpty() ? QString() : stage(shippedPx, "px");
            payroll::faults::failIfAsked(payroll::faults::FailAt::ReferenceIndexCopied);
            const QString db = shippedDb.isEmpty() ? QString() : stage(shippedDb, "DB");
            payroll::faults::failIfAsked(payroll::faults::FailAt::ReferenceDataCopied);
            if (!px.isEmpty())
                publish(px, shippedPx);
            payroll::faults::failIfAsked(payroll::faults::FailAt::ReferenceIndexRenamed);
            if (!db.isEmpty())
                publish(db, shippedDb);
        } catch (const CopyError &) {
            for (const QString &path : m_staged)
                QFile::remove(path);
            throw;
        }
    }

    QString m_program;
    QString m_company;
    QString m_table;
    QStringList m_staged;
};

}  // namespace

QString copyMissingReferenceTables(const QString &programFolder, const QString &companyFolder)
{
    if (companyFolder.isEmpty() || !QFileInfo(companyFolder).isDir())
        return {};
    QStringList problems;
    for (const char *name : {"TabRubricas", "TabRubricaTRCT"}) {
        const QString table = QString::fromLatin1(name);
        try {
            PairCopy(programFolder, companyFolder, table).run();
        } catch (const CopyError &error) {
            problems.append(QString("Não foi possível copiar a tabela %1 (arquivo %2) para a pasta %3: %4.")
                                .arg(table, error.fileName, QDir::toNativeSeparators(companyFolder), error.reason));
        } catch (const payroll::DatabaseError &error) {
            problems.append(error.message());
        }
    }
    return problems.join(QLatin1Char('\n'));
}

}  // namespace shell
