#include "payroll/write/TableLock.h"

#include "payroll/DatabaseError.h"

#include "core/SystemFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <cerrno>

namespace payroll {

namespace {

constexpr char kOwnLockSuffix[] = ".quiravo-lock";
constexpr int kPollMs = 50;

// Locks this thread holds, by table file, with how many times taken.
thread_local QHash<QString, int> t_held;

QString keyOf(const QString &dbPath)
{
    const QFileInfo info(dbPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString ownLockPath(const QString &dbPath)
{
    const QFileInfo info(dbPath);
    return info.absoluteDir().filePath(info.completeBaseName() + QLatin1String(kOwnLockSuffix));
}

QString tableAndFolder(const QString &dbPath)
{
    const QFileInfo info(dbPath);
    return QString("a tabela %1 na pasta %2")
        .arg(info.completeBaseName(), QDir::toNativeSeparators(info.absolutePath()));
}

void refuseOpenInPayroll(const QString &dbPath)
{
    const QString lock = paradoxLockFile(dbPath);
    if (lock.isEmpty())
        return;
    const QFileInfo info(dbPath);
    throw DatabaseError(
        QString("A tabela %1 está em uso pela folha de pagamento (existe o arquivo %2 na pasta %3). Feche a folha e "
                "tente de novo. Se nenhum programa estiver usando a tabela, o arquivo %2 ficou de uma queda e pode "
                "ser apagado. Nada foi alterado.")
            .arg(info.completeBaseName(), QFileInfo(lock).fileName(), QDir::toNativeSeparators(info.absolutePath())));
}

QByteArray lockContent()
{
    return QByteArray::number(core::currentProcessId()) + "\nquiravo\n" + QSysInfo::machineHostName().toUtf8() + "\n";
}

// The lock is written under a name of its own and then given the lock's
// name in one step; a holder killed before that step leaves this file,
// which no lock ever reads and the next writer removes.
QString temporaryLockPath(const QString &lockPath)
{
    static std::atomic<int> counter{0};
    return QString("%1.%2-%3.tmp").arg(lockPath).arg(core::currentProcessId()).arg(++counter);
}

void removeOldTemporaryLocks(const QString &lockPath)
{
    const QFileInfo info(lockPath);
    const QRegularExpression pattern("^" + QRegularExpression::escape(info.fileName()) + "\\.[0-9]+-[0-9]+\\.tmp$");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo &entry : info.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden))
        if (pattern.match(entry.fileName()).hasMatch()
            && entry.lastModified().toUTC().msecsTo(now) > TableWriteLock::kUnreadableStaleAfterMs)
            QFile::remove(entry.absoluteFilePath());
}

[[noreturn]] void cannotLock(const QString &dbPath, const QString &why)
{
    throw DatabaseError(QString("Não foi possível gravar %1: %2. Nada foi alterado.").arg(tableAndFolder(dbPath), why));
}

// Creates the lock file with its content in one step. False when another
// holder has it; throws when it cannot be created at all.
bool tryCreate(const QString &dbPath, const QString &lockPath)
{
    const QString temporary = temporaryLockPath(lockPath);
    int error = 0;
    if (core::writeWholeFile(temporary, lockContent(), error) && core::publishNewFile(temporary, lockPath, error))
        return true;
    QFile::remove(temporary);
    if (error == EEXIST)
        return false;
    cannotLock(dbPath,
               QString("não foi possível criar o arquivo de bloqueio %1: %2")
                   .arg(QFileInfo(lockPath).fileName(), core::systemErrorText(error)));
}

}  // namespace

QString paradoxLockFile(const QString &dbPath)
{
    const QFileInfo info(dbPath);
    const QString base = info.completeBaseName();
    const QDir dir = info.absoluteDir();
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QFileInfo candidate(name);
        if (candidate.completeBaseName().compare(base, Qt::CaseInsensitive) == 0
            && candidate.suffix().compare("lck", Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    }
    return {};
}

OwnLockFile ownLockFile(const QString &dbPath)
{
    OwnLockFile lock;
    const QString path = ownLockPath(dbPath);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return lock;
    lock.path = path;
    lock.ageMs = std::max<qint64>(0, info.lastModified().toUTC().msecsTo(QDateTime::currentDateTimeUtc()));
    QFile file(path);
    if (info.isFile() && info.size() < 4096 && file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = file.readAll().split('\n');
        bool number = false;
        lock.processId = lines.value(0).trimmed().toLongLong(&number);
        lock.host = QString::fromUtf8(lines.value(2).trimmed());
        lock.readable = number && lock.processId > 0 && !lock.host.isEmpty();
    }
    if (!lock.readable)
        lock.stale = lock.ageMs > TableWriteLock::kUnreadableStaleAfterMs;
    else if (lock.host == QSysInfo::machineHostName() && !core::processIsRunning(lock.processId))
        lock.stale = true;
    else
        lock.stale = lock.ageMs > TableWriteLock::kStaleAfterMs;
    return lock;
}

TableWriteLock::TableWriteLock(const QString &dbPath, PayrollLock payroll) : m_key(keyOf(dbPath))
{
    if (payroll == PayrollLock::Refuse)
        refuseOpenInPayroll(dbPath);
    if (t_held.contains(m_key)) {
        ++t_held[m_key];
        return;
    }
    const QString lockPath = ownLockPath(dbPath);
    removeOldTemporaryLocks(lockPath);
    QElapsedTimer waited;
    waited.start();
    while (!tryCreate(dbPath, lockPath)) {
        const OwnLockFile other = ownLockFile(dbPath);
        if (other.stale) {
            QFile::remove(lockPath);
            continue;
        }
        if (waited.elapsed() > kWaitMs)
            cannotLock(dbPath,
                       QString("outra janela ou outro processo do Quiravo está gravando nela; tente de novo "
                               "em instantes"));
        QThread::msleep(kPollMs);
    }
    m_lockPath = lockPath;
    // The payroll may have opened the table while we waited.
    try {
        if (payroll == PayrollLock::Refuse)
            refuseOpenInPayroll(dbPath);
    } catch (...) {
        QFile::remove(lockPath);
        throw;
    }
    t_held.insert(m_key, 1);
}

TableWriteLock::~TableWriteLock()
{
    auto it = t_held.find(m_key);
    if (it == t_held.end())
        return;
    if (--it.value() > 0)
        return;
    t_held.erase(it);
    // Only a lock that is still ours goes: a writer that took it over as
    // stale keeps its own.
    QFile file(m_lockPath);
    if (!m_lockPath.isEmpty() && file.open(QIODevice::ReadOnly) && file.read(4096) == lockContent()) {
        file.close();
        QFile::remove(m_lockPath);
    }
}

}  // namespace payroll
