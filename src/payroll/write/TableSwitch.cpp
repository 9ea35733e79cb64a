#include "payroll/write/TableSwitch.h"

#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "payroll/write/ParadoxIo.h"
#include "payroll/write/TableLock.h"

#include "core/SystemFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace payroll {

namespace {

// "quiravo<process>-<counter>", the tag uniqueTag() makes: the digits of
// each part at most `digits` long (no limit when 0).
bool isTag(QStringView text, Qt::CaseSensitivity cs, int digits)
{
    static constexpr QLatin1StringView kPrefix("quiravo");
    if (!text.startsWith(kPrefix, cs))
        return false;
    text = text.mid(kPrefix.size());
    const auto number = [&](QStringView part) {
        const bool fits = !part.isEmpty() && (digits == 0 || part.size() <= digits);
        return fits && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    const qsizetype dash = text.indexOf(u'-');
    return dash >= 0 && number(text.left(dash)) && number(text.mid(dash + 1));
}

// The intent record goes by one of two names: a switch going forward, or
// one being undone after a failure. Renaming it turns it round without
// needing a byte of free disk.
constexpr char kForward[] = ".quiravo-intent";
constexpr char kBackward[] = ".quiravo-undo";

struct Names {
    QString db, px;              // the table's pair
    QString newDb, newPx;        // written under temporary names
    QString backupDb, backupPx;  // second names of the old pair
};

QString baseOf(const QString &dbPath)
{
    return QFileInfo(dbPath).completeBaseName();
}

QString beside(const QString &dbPath, const QString &name)
{
    return QFileInfo(dbPath).absoluteDir().filePath(name);
}

// Text work only: the record is looked for before every read of a table.
QString intentPath(const QString &dbPath, const char *suffix)
{
    const qsizetype slash = dbPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = dbPath.lastIndexOf(QLatin1Char('.'));
    return dbPath.left(dot > slash ? dot : dbPath.size()) + QLatin1String(suffix);
}

Names namesOf(const QString &dbPath, const QString &tag)
{
    const QString base = baseOf(dbPath);
    Names n;
    n.db = dbPath;
    n.px = primaryIndexPath(dbPath);
    n.newDb = beside(dbPath, base + "." + tag + ".DB");
    n.newPx = beside(dbPath, base + "." + tag + ".PX");
    n.backupDb = beside(dbPath, base + "." + tag + "-antigo.DB");
    n.backupPx = beside(dbPath, base + "." + tag + "-antigo.PX");
    return n;
}

QString uniqueTag()
{
    static std::atomic<int> counter{0};
    return QString("quiravo%1-%2").arg(core::currentProcessId()).arg(++counter);
}

QString reasonOf(int errorNumber)
{
    return core::systemErrorText(errorNumber);
}

void replaceOrThrow(const QString &from, const QString &to, const QString &what)
{
    int error = 0;
    if (!core::replaceFile(from, to, error))
        throw DatabaseError(QString("não foi possível %1 (%2)").arg(what, reasonOf(error)));
}

void removeOrThrow(const QString &path)
{
    if (core::nameTaken(path) && !QFile::remove(path))
        throw DatabaseError(QString("não foi possível apagar o arquivo %1").arg(QFileInfo(path).fileName()));
}

// A second name for the old file (a hard link where the file system has
// them, else a copy), so it can be put back byte for byte.
void keepBackup(const QString &original, const QString &backup)
{
    int error = 0;
    if (core::hardLink(original, backup, error))
        return;
    QFile::remove(backup);
    if (!QFile::copy(original, backup))
        throw DatabaseError(
            QString("não foi possível guardar uma cópia do arquivo %1 (%2)")
                .arg(QFileInfo(original).fileName(), error ? reasonOf(error) : QString("erro ao copiar")));
}

// The record: what a later opening needs to put the pair in order.
QByteArray intentText(const QString &tag, bool keyed, bool hadIndex)
{
    return "quiravo-troca 1\ntag=" + tag.toLatin1() + "\nchave=" + (keyed ? "1" : "0")
        + "\nindice-antigo=" + (hadIndex ? "1" : "0") + "\n";
}

struct Intent {
    QString tag;
    bool keyed = false;
    bool hadIndex = false;
};

// Only a tag of the form this unit writes is taken: the record must not be
// able to name any other file.
bool parseIntent(const QString &path, Intent &intent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    if (lines.value(0) != "quiravo-troca 1")
        return false;
    for (const QByteArray &line : lines) {
        if (line.startsWith("tag="))
            intent.tag = QString::fromLatin1(line.mid(4));
        else if (line == "chave=1")
            intent.keyed = true;
        else if (line == "indice-antigo=1")
            intent.hadIndex = true;
    }
    return isTag(intent.tag, Qt::CaseSensitive, 10);
}

// Each step is repeatable: a crash in the middle of either leaves a state
// that the same function, run again, completes.
void rollForward(const Names &n)
{
    if (core::nameTaken(n.newPx))
        replaceOrThrow(n.newPx, n.px, "pôr o novo índice primário no lugar");
    if (core::nameTaken(n.newDb))
        replaceOrThrow(n.newDb, n.db, "pôr o novo arquivo da tabela no lugar");
    removeOrThrow(n.backupDb);
    removeOrThrow(n.backupPx);
}

// A backup is a second name of the old file: renaming it over a name of
// the same file does nothing, so it is removed after.
void putBack(const QString &backup, const QString &target, const QString &what)
{
    if (!core::nameTaken(backup))
        return;
    replaceOrThrow(backup, target, what);
    removeOrThrow(backup);
}

void rollBack(const Names &n, const Intent &intent)
{
    putBack(n.backupDb, n.db, "pôr de volta o arquivo antigo da tabela");
    if (intent.hadIndex) {
        putBack(n.backupPx, n.px, "pôr de volta o índice primário antigo");
    } else if (intent.keyed && !core::nameTaken(n.newPx)) {
        removeOrThrow(n.px);  // the index that came with the new data
    }
    removeOrThrow(n.newDb);
    removeOrThrow(n.newPx);
}

// A file a switch of the table leaves beside it: "<table>.<tag>.db" or
// ".px", "<table>.<tag>-antigo.db" or ".px", or the intent record
// "<table>.quiravo-intent.<tag>.tmp", in any letter case.
bool isLeftover(QStringView name, const QString &base)
{
    if (name.size() <= base.size() || !name.startsWith(base, Qt::CaseInsensitive) || name[base.size()] != u'.')
        return false;
    QStringView rest = name.mid(base.size() + 1);
    static constexpr QLatin1StringView kIntent("quiravo-intent.");
    if (rest.startsWith(kIntent, Qt::CaseInsensitive)) {
        rest = rest.mid(kIntent.size());
        return rest.endsWith(QLatin1StringView(".tmp"), Qt::CaseInsensitive)
            && isTag(rest.chopped(4), Qt::CaseInsensitive, 0);
    }
    if (!rest.endsWith(QLatin1StringView(".db"), Qt::CaseInsensitive)
        && !rest.endsWith(QLatin1StringView(".px"), Qt::CaseInsensitive))
        return false;
    rest.chop(3);
    if (rest.endsWith(QLatin1StringView("-antigo"), Qt::CaseInsensitive))
        rest.chop(7);
    return isTag(rest, Qt::CaseInsensitive, 0);
}

}  // namespace

PairSwitch::PairSwitch(const QString &dbPath, bool keyed) : m_dbPath(dbPath), m_tag(uniqueTag()), m_keyed(keyed)
{
    const Names n = namesOf(dbPath, m_tag);
    m_newDb = n.newDb;
    m_newPx = n.newPx;
}

void PairSwitch::abandon()
{
    QFile::remove(m_newDb);
    QFile::remove(m_newPx);
}

void PairSwitch::commit()
{
    const Names n = namesOf(m_dbPath, m_tag);
    const bool hadIndex = core::nameTaken(n.px);
    const Intent intent{m_tag, m_keyed, hadIndex};
    const QString forward = intentPath(m_dbPath, kForward);
    const QString backward = intentPath(m_dbPath, kBackward);
    bool recorded = false;
    try {
        keepBackup(n.db, n.backupDb);
        if (hadIndex)
            keepBackup(n.px, n.backupPx);
        faults::failIfAsked(faults::FailAt::BackupKept);
        const QString record = forward + "." + m_tag + ".tmp";
        int error = 0;
        if (!core::writeWholeFile(record, intentText(m_tag, m_keyed, hadIndex), error)
            || !core::replaceFile(record, forward, error)) {
            QFile::remove(record);
            throw DatabaseError(
                QString("não foi possível gravar o registro da troca dos arquivos (%1)").arg(reasonOf(error)));
        }
        recorded = true;
        faults::failIfAsked(faults::FailAt::IntentWritten);
        // Index first, data right after: the pair is mismatched only between
        // two renames, and the record covers that.
        if (m_keyed) {
            replaceOrThrow(n.newPx, n.px, "substituir o índice primário");
            faults::failIfAsked(faults::FailAt::IndexRenamed);
        }
        replaceOrThrow(n.newDb, n.db, "substituir o arquivo da tabela");
        faults::failIfAsked(faults::FailAt::DataRenamed);
    } catch (const DatabaseError &) {
        if (!recorded) {
            abandon();
            QFile::remove(n.backupDb);
            QFile::remove(n.backupPx);
            throw;
        }
        int error = 0;
        core::replaceFile(forward, backward, error);
        try {
            rollBack(n, intent);
            QFile::remove(backward);
        } catch (const DatabaseError &) {
            // The record stays: the next opening finishes the undoing.
        }
        throw;
    }
    // The new pair is in place: what is left to do cannot undo it. Backups
    // that cannot go now are leftovers for the next write.
    QFile::remove(n.backupDb);
    QFile::remove(n.backupPx);
    faults::failIfAsked(faults::FailAt::SwitchFinished);  // a crash point only
    QFile::remove(forward);
}

bool recoverInterruptedSwitch(const QString &dbPath)
{
    const QString forward = intentPath(dbPath, kForward);
    const QString backward = intentPath(dbPath, kBackward);
    if (!core::nameTaken(forward) && !core::nameTaken(backward))
        return false;
    const TableWriteLock lock(dbPath, TableWriteLock::PayrollLock::Ignore);
    // Another process may have finished it while this one waited.
    const bool goForward = core::nameTaken(forward);
    const QString record = goForward ? forward : backward;
    if (!core::nameTaken(record))
        return true;
    Intent intent;
    try {
        if (parseIntent(record, intent)) {
            const Names n = namesOf(dbPath, intent.tag);
            if (goForward)
                rollForward(n);
            else
                rollBack(n, intent);
        }
        // An unreadable record names no files: the pair was never touched
        // through it, and what is left is listed as leftovers.
        removeOrThrow(record);
        return true;
    } catch (const DatabaseError &error) {
        const QFileInfo info(dbPath);
        throw DatabaseError(QString("A gravação interrompida da tabela %1 na pasta %2 não pôde ser %3: %4.")
                                .arg(info.completeBaseName(), QDir::toNativeSeparators(info.absolutePath()),
                                     goForward ? QString("concluída") : QString("desfeita"), error.message()));
    }
}

QStringList switchLeftovers(const QString &dbPath)
{
    const QString base = baseOf(dbPath);
    QStringList found;
    const QDir dir = QFileInfo(dbPath).absoluteDir();
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (isLeftover(name, base))
            found.append(dir.filePath(name));
    return found;
}

void removeSwitchLeftovers(const QString &dbPath)
{
    for (const QString &path : switchLeftovers(dbPath))
        QFile::remove(path);
}

}  // namespace payroll
