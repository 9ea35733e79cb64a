#include "SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <iostream>
#include <string>

namespace core {

QString findEntryIgnoringCase(const QString &folder, const QString &name)
{
    if (name.isEmpty())
        return {};
    QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

int lastSystemError()
{
    return errno;
}

void clearSystemError()
{
    errno = 0;
}

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC: return QStringLiteral("não há espaço livre no disco");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("a cota de disco do usuário se esgotou");
#endif
    case EACCES:
    case EPERM: return QStringLiteral("permissão negada");
    case EROFS: return QStringLiteral("o sistema de arquivos está montado somente para leitura");
    case ENOENT: return QStringLiteral("a pasta ou o arquivo não existe");
    case ENOTDIR: return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR: return QStringLiteral("o destino é uma pasta");
    case EIO: return QStringLiteral("erro de entrada e saída no disco");
    case ENAMETOOLONG: return QStringLiteral("o nome do arquivo é longo demais");
    case EMFILE:
    case ENFILE: return QStringLiteral("há arquivos abertos demais");
    case EFBIG: return QStringLiteral("o arquivo passou do tamanho máximo permitido");
    case EBUSY: return QStringLiteral("o arquivo ou dispositivo está em uso");
#ifdef ETXTBSY
    case ETXTBSY: return QStringLiteral("o arquivo está em uso");
#endif
    case EEXIST: return QStringLiteral("o arquivo já existe");
#ifdef ELOOP
    case ELOOP: return QStringLiteral("há links simbólicos demais no caminho");
#endif
    case EXDEV: return QStringLiteral("o destino está em outro sistema de arquivos");
    case ENXIO:
    case ENODEV: return QStringLiteral("o dispositivo não existe");
    case ENOMEM: return QStringLiteral("falta memória");
    default: break;
    }
    return QStringLiteral("erro do sistema nº %1 (%2)")
        .arg(errorNumber)
        .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
}

FileKind fileKind(const QString &path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    if (info.isDir())
        return FileKind::Directory;
    return info.isFile() ? FileKind::Regular : FileKind::Other;
#else
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ELOOP ? FileKind::Other : FileKind::Missing;  // a loop of links is no new path
    if (S_ISREG(status.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(status.st_mode))
        return FileKind::Directory;
    if (S_ISCHR(status.st_mode))
        return FileKind::CharacterDevice;
    if (S_ISBLK(status.st_mode))
        return FileKind::BlockDevice;
    if (S_ISFIFO(status.st_mode))
        return FileKind::Fifo;
    if (S_ISSOCK(status.st_mode))
        return FileKind::Socket;
    return FileKind::Other;
#endif
}

QString fileKindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Missing: return QStringLiteral("um caminho onde nada existe");
    case FileKind::Regular: return QStringLiteral("um arquivo comum");
    case FileKind::Directory: return QStringLiteral("uma pasta");
    case FileKind::CharacterDevice:
    case FileKind::BlockDevice: return QStringLiteral("um dispositivo");
    case FileKind::Fifo: return QStringLiteral("um FIFO (pipe nomeado)");
    case FileKind::Socket: return QStringLiteral("um soquete");
    case FileKind::Other: break;
    }
    return QStringLiteral("um arquivo especial");
}

bool syncToDisk(int handle, int &errorNumber)
{
    errorNumber = 0;
#ifdef Q_OS_WIN
    const int result = ::_commit(handle);
#else
    const int result = ::fsync(handle);
#endif
    if (result == 0)
        return true;
    errorNumber = errno;
    return false;
}

bool fileStamp(const QString &path, FileStamp &stamp)
{
#ifdef Q_OS_WIN
    const HANDLE file = ::CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    if (!read)
        return false;
    stamp.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // FILETIME counts 100 ns steps.
    stamp.modifiedNs = ((qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime) * 100;
    stamp.identity = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
#else
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    stamp.size = qint64(status.st_size);
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.identity = quint64(status.st_ino);
    return true;
#endif
}

#ifdef Q_OS_WIN
namespace {
std::wstring nativeName(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}
int errnoOfWindows(DWORD code)
{
    switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    default: return EIO;
    }
}
}  // namespace
#endif

bool writeWholeFile(const QString &path, const QByteArray &bytes, int &errorNumber)
{
    errorNumber = 0;
    QFile file(path);
    clearSystemError();
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    bool done = opened && file.write(bytes) == bytes.size() && file.flush();
    if (!done)
        errorNumber = lastSystemError() != 0 ? lastSystemError() : EIO;
    else if (!syncToDisk(file.handle(), errorNumber))
        done = false;
    file.close();
    if (!done && opened)
        file.remove();
    return done;
}

bool appendToFile(const QString &path, const QByteArray &bytes, int &errorNumber)
{
    errorNumber = 0;
    QFile file(path);
    const bool existed = file.exists();
    qint64 size = 0;
    auto failed = [&] {
        if (errorNumber == 0)
            errorNumber = lastSystemError() != 0 ? lastSystemError() : EIO;
        if (!existed)
            QFile::remove(path);
        else if (file.isOpen() && file.size() > size)
            file.resize(size);
        return false;
    };
    clearSystemError();
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return failed();
    size = file.size();
    QByteArray data = bytes;
    if (size > 0) {
        char last = 0;
        if (!file.seek(size - 1) || !file.getChar(&last))
            return failed();
        if (last != '\n')
            data.prepend('\n');
    }
    // Append mode writes at the end whatever the position.
    if (file.write(data) != data.size() || !file.flush() || !syncToDisk(file.handle(), errorNumber))
        return failed();
    return true;
}

bool replaceFile(const QString &from, const QString &to, int &errorNumber)
{
    errorNumber = 0;
#ifdef Q_OS_WIN
    if (::MoveFileExW(nativeName(from).c_str(), nativeName(to).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errorNumber = errnoOfWindows(::GetLastError());
    return false;
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    errorNumber = errno;
    return false;
#endif
}

bool publishNewFile(const QString &temporary, const QString &target, int &errorNumber)
{
    errorNumber = 0;
#ifdef Q_OS_WIN
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    if (::MoveFileExW(nativeName(temporary).c_str(), nativeName(target).c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    errorNumber = errnoOfWindows(::GetLastError());
    if (errorNumber == EEXIST)
        QFile::remove(temporary);
    return false;
#else
    // link() never replaces: the name goes to the complete file or not at all.
    const bool linked = ::link(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
    if (!linked)
        errorNumber = errno;
    if (linked || errorNumber == EEXIST) {
        QFile::remove(temporary);
        return linked;
    }
    if (errorNumber != EPERM && errorNumber != EXDEV && errorNumber != ENOSYS
#ifdef EOPNOTSUPP
        && errorNumber != EOPNOTSUPP
#endif
        && errorNumber != ENOTSUP)
        return false;
    // A file system without hard links (some network shares): the name is
    // taken exclusively and filled at once, the best such a system allows.
    QFile source(temporary);
    QFile created(target);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    source.close();
    clearSystemError();
    if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        errorNumber = QFileInfo::exists(target) ? EEXIST : (lastSystemError() ? lastSystemError() : EIO);
        QFile::remove(temporary);
        return false;
    }
    const bool written = created.write(bytes) == bytes.size() && created.flush();
    if (!written)
        errorNumber = lastSystemError() ? lastSystemError() : EIO;
    created.close();
    if (!written)
        created.remove();
    QFile::remove(temporary);
    return written;
#endif
}

bool hardLink(const QString &existing, const QString &newName, int &errorNumber)
{
    errorNumber = 0;
#ifdef Q_OS_WIN
    if (::CreateHardLinkW(nativeName(newName).c_str(), nativeName(existing).c_str(), nullptr))
        return true;
    errorNumber = errnoOfWindows(::GetLastError());
    return false;
#else
    if (::link(QFile::encodeName(existing).constData(), QFile::encodeName(newName).constData()) == 0)
        return true;
    errorNumber = errno;
    return false;
#endif
}

QString currentUserName()
{
#ifdef Q_OS_WIN
    wchar_t name[257] = {};
    DWORD size = 257;
    if (::GetUserNameW(name, &size) && size > 0)
        return QString::fromWCharArray(name, int(size) - 1);
    return qEnvironmentVariable("USERNAME");
#else
    if (const struct passwd *user = ::getpwuid(::geteuid()); user && user->pw_name)
        return QString::fromLocal8Bit(user->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

qint64 currentProcessId()
{
#ifdef Q_OS_WIN
    return qint64(::GetCurrentProcessId());
#else
    return qint64(::getpid());
#endif
}

bool processIsRunning(qint64 processId)
{
    if (processId <= 0)
        return false;
#ifdef Q_OS_WIN
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(processId));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
#else
    if (processId > 0x7FFFFFFF)
        return false;
    // Signal 0 only asks whether the process exists; EPERM means it does.
    return ::kill(pid_t(processId), 0) == 0 || errno == EPERM;
#endif
}

std::optional<QByteArray> readSecretLine(const QString &prompt)
{
#ifdef Q_OS_WIN
    if (!_isatty(_fileno(stdin)))
        return std::nullopt;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    SetConsoleMode(input, mode & ~DWORD(ENABLE_ECHO_INPUT));
#else
    if (!::isatty(STDIN_FILENO))
        return std::nullopt;
    termios saved{};
    ::tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
#endif
    std::cerr << prompt.toLocal8Bit().constData() << std::flush;
    std::string line;
    std::getline(std::cin, line);
    std::cerr << std::endl;
#ifdef Q_OS_WIN
    SetConsoleMode(input, mode);
#else
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
#endif
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QByteArray secret(line.data(), qsizetype(line.size()));
    std::fill(line.begin(), line.end(), '\0');
    return secret;
}

}  // namespace core
