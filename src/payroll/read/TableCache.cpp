#include "payroll/read/TableCache.h"

#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "payroll/PayrollSchema.h"
#include "payroll/read/TableErrors.h"
#include "payroll/write/TableSwitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace payroll {

namespace {

// A table name is a plain file name: nothing that could lead out of the folder.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0)) && name != QLatin1String(".") && name != QLatin1String("..");
}

QString fileNameOf(const QString &name)
{
    if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".DB");
}

}  // namespace

QString TableCache::resolve(const QString &name) const
{
    const QString trimmed = name.trimmed();
    if (!isPlainName(trimmed))
        return {};
    const QString wanted = fileNameOf(trimmed);
    const QDir dir(m_folder);
    // Whatever holds the name is the table's file: one that is no regular
    // file is then refused by name instead of passing for missing.
    for (const QString &guess : {wanted, wanted.toUpper(), wanted.toLower()}) {
        const QString path = dir.filePath(guess);
        if (QFileInfo::exists(path))
            return path;
    }
    // Listing the folder is the slow way; its answer stands while the
    // folder's entries stay as they were.
    Stamp folderNow;
    if (!core::fileStamp(m_folder, folderNow))
        folderNow = Stamp{};
    if (folderNow != m_listedStamp) {
        m_listed.clear();
        m_listedStamp = folderNow;
    }
    if (const auto it = m_listed.constFind(wanted); it != m_listed.constEnd() && QFileInfo::exists(*it))
        return *it;
    for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
            const QString path = dir.filePath(entry);
            if (folderNow.size >= 0)
                m_listed.insert(wanted, path);
            return path;
        }
    }
    return {};
}

std::shared_ptr<const ParadoxTable> TableCache::table(const QString &name)
{
    // The file found for a name the last time, while it is still there:
    // a report asks for the same few tables statement after statement.
    QString path = m_resolved.value(name);
    Stamp stamp;
    if (path.isEmpty() || !core::fileStamp(path, stamp)) {
        path = resolve(name);
        m_resolved.insert(name, path);
        if (!path.isEmpty() && !core::fileStamp(path, stamp))
            stamp = Stamp{};
    }
    if (path.isEmpty()) {
        if (!QFileInfo(m_folder).isDir())
            throw DatabaseError(errors::folderNotFound(m_folder));
        throw DatabaseError(errors::tableNotFound(name, m_folder));
    }
    // A write that a crash cut between its renames is finished or undone
    // before anyone reads the pair.
    if (recoverInterruptedSwitch(path) && !core::fileStamp(path, stamp))
        stamp = Stamp{};
    if (stamp == Stamp{})
        throw DatabaseError(errors::tableNotFound(name, m_folder));
    const auto it = m_entries.constFind(path);
    if (it != m_entries.constEnd() && it->stamp == stamp)
        return it->table;
    m_entries.remove(path);
    // A file that changes while it is read is read once more: the table
    // kept must be one state of the file, not half of two. When it changes
    // again, or cannot be read after a change, nothing read is used.
    const auto changedWhileReading = [&] {
        return DatabaseError(errors::changedWhileReading(QFileInfo(path).fileName(), m_folder));
    };
    std::shared_ptr<const ParadoxTable> loaded;
    for (int attempt = 0;; ++attempt) {
        try {
            loaded = ParadoxTable::load(path, name, m_folder);
        } catch (const DatabaseError &) {
            Stamp now;
            if (attempt > 0)
                throw changedWhileReading();
            if (!core::fileStamp(path, now) || now == stamp)
                throw;
            stamp = now;
            continue;
        }
        faults::whileReading(path);
        Stamp after;
        const bool readable = core::fileStamp(path, after);
        if (readable && after == stamp && loaded->stamp() == stamp && loaded->stillAsRead()) {
            m_entries.insert(path, Entry{loaded, stamp});
            break;
        }
        if (attempt > 0 || !readable)
            throw changedWhileReading();
        stamp = after;
    }
    // A field of another type than the jobs read would read as empty or
    // wrong values, and a job would go on as if nothing were amiss.
    if (const QString problem = fieldTypeProblem(path, loaded->fields()); !problem.isEmpty()) {
        m_entries.remove(path);
        throw DatabaseError(problem);
    }
    return loaded;
}

namespace faults {
namespace {
std::function<void(const QString &)> &whileReadingStep()
{
    static std::function<void(const QString &)> step;
    return step;
}
}  // namespace

void setWhileReading(std::function<void(const QString &path)> step)
{
    whileReadingStep() = std::move(step);
}

void whileReading(const QString &path)
{
    if (const auto &step = whileReadingStep())
        step(path);
}
}  // namespace faults

void TableCache::invalidate(const QString &name)
{
    const QString path = resolve(name);
    if (!path.isEmpty())
        m_entries.remove(path);
}

}  // namespace payroll
