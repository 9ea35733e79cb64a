#include "TableLock.h"

#include "DatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>

namespace payroll {

namespace {

// Locks this thread holds, by table file, with how many times taken.
thread_local QHash<QString, int> t_held;

QString keyOf(const QString &dbPath)
{
    const QFileInfo info(dbPath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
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

TableWriteLock::TableWriteLock(const QString &dbPath) : m_key(keyOf(dbPath))
{
    refuseOpenInPayroll(dbPath);
    if (t_held.contains(m_key)) {
        ++t_held[m_key];
        return;
    }
    const QFileInfo info(dbPath);
    auto lock = std::make_unique<QLockFile>(info.absoluteDir().filePath(info.completeBaseName() + ".quiravo-lock"));
    lock->setStaleLockTime(kStaleAfterMs);
    if (!lock->tryLock(kWaitMs)) {
        const QString why = lock->error() == QLockFile::LockFailedError
            ? QString("outra janela ou outro processo do Quiravo está gravando nela; tente de novo em instantes")
            : QString("não foi possível criar o arquivo de bloqueio %1.quiravo-lock na pasta (sem permissão?)")
                  .arg(info.completeBaseName());
        throw DatabaseError(QString("Não foi possível gravar a tabela %1 na pasta %2: %3. Nada foi alterado.")
                                .arg(info.completeBaseName(), QDir::toNativeSeparators(info.absolutePath()), why));
    }
    // The payroll may have opened the table while we waited.
    try {
        refuseOpenInPayroll(dbPath);
    } catch (...) {
        lock->unlock();
        throw;
    }
    m_lock = std::move(lock);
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
    if (m_lock)
        m_lock->unlock();
}

}  // namespace payroll
