#include "OutputFile.h"

#include "SystemFiles.h"

#include <QFileInfo>

#include <cerrno>

namespace core {

namespace {

const char kCreateAction[] = "Não foi possível criar o arquivo";
const char kWriteAction[] = "Erro ao gravar o arquivo";

// Why nothing may be written at `target`; empty when it may.
QString targetProblem(const QString &target)
{
    if (target.isEmpty())
        return QStringLiteral("nenhum nome de arquivo foi informado");
    const FileKind kind = fileKind(target);
    if (kind == FileKind::Missing || kind == FileKind::Regular)
        return {};
    return QStringLiteral("é %1, não um arquivo comum").arg(fileKindText(kind));
}

}  // namespace

OutputFile::OutputFile(const QString &target) : m_target(target), m_file(target)
{
    // Never write in place of the target when the temporary file cannot be made.
    m_file.setDirectWriteFallback(false);
}

OutputFile::~OutputFile()
{
    cancel();
}

QString OutputFile::refusal(const QString &target)
{
    const QString problem = targetProblem(target);
    return problem.isEmpty()
        ? QString()
        : QStringLiteral("Não foi possível gravar \"%1\": %2; nada foi gravado").arg(target, problem);
}

bool OutputFile::open(OpenMode mode)
{
    if (isOpen())
        return false;  // the save under way goes on
    m_failed = false;
    m_message.clear();
    if (!(mode & WriteOnly) || (mode & (ReadOnly | Append)))
        return fail(
            QStringLiteral("%1 \"%2\": modo de abertura inválido").arg(QString::fromUtf8(kCreateAction), m_target));
    const QString refused = refusal(m_target);
    if (!refused.isEmpty())
        return fail(refused);
    const QFileInfo existing(m_target);
    if (existing.exists() && !existing.isWritable())
        return fail(failure(kCreateAction, EACCES));
    clearSystemError();
    if (!m_file.open(QIODevice::WriteOnly))
        return fail(failure(kCreateAction, lastSystemError()));
    return QIODevice::open(mode);
}

qint64 OutputFile::readData(char *, qint64)
{
    return -1;
}

qint64 OutputFile::writeData(const char *data, qint64 size)
{
    if (m_failed || !m_file.isOpen())
        return -1;
    clearSystemError();
    const qint64 written = m_file.write(data, size);
    if (written != size) {
        fail(failure(kWriteAction, lastSystemError()));
        return -1;
    }
    return written;
}

bool OutputFile::commit()
{
    const bool done = finish();
    if (isOpen())
        QIODevice::close();
    return done;
}

bool OutputFile::finish()
{
    if (!m_failed && !m_file.isOpen())
        return fail(
            QStringLiteral("%1 \"%2\": o arquivo não foi aberto").arg(QString::fromUtf8(kWriteAction), m_target));
    if (m_failed)
        return fail(m_message);
    // QSaveFile::commit() of Qt 6.4 renames even when the flush on closing
    // failed, so what is still buffered is written and checked here first.
    clearSystemError();
    if (!m_file.flush())
        return fail(failure(kWriteAction, lastSystemError()));
    int errorNumber = 0;
    if (!syncToDisk(m_file.handle(), errorNumber))
        return fail(failure(kWriteAction, errorNumber));
    // The target may have been replaced while the file was written.
    const QString refused = refusal(m_target);
    if (!refused.isEmpty())
        return fail(refused);
    clearSystemError();
    if (!m_file.commit())
        return fail(failure(kWriteAction, lastSystemError()));
    return true;
}

void OutputFile::cancel()
{
    dropSave();
    if (isOpen())
        QIODevice::close();
}

void OutputFile::dropSave()
{
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit();  // refused after cancelWriting(): removes the temporary file
    }
}

QString OutputFile::failure(const char *action, int errorNumber) const
{
    QString reason;
    const QString qtReason = m_file.errorString();
    if (errorNumber != 0)
        reason = systemErrorText(errorNumber);
    else if (!qtReason.isEmpty() && qtReason != QLatin1String("Unknown error"))
        reason = qtReason;
    else
        reason = QStringLiteral("o sistema não informou o motivo");
    return QStringLiteral("%1 \"%2\": %3; nada foi gravado").arg(QString::fromUtf8(action), m_target, reason);
}

bool OutputFile::fail(const QString &message)
{
    if (!m_failed) {
        m_failed = true;
        m_message = message;
    }
    dropSave();  // the device stays open: later writes fail quietly
    setErrorString(m_message);
    return false;
}

}  // namespace core
