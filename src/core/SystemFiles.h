#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace core {

// The few calls to the operating system that the output files need; the
// one platform file of core.

// The system's last error number (errno), and clearing it before a call
// whose failure is to be explained.
int lastSystemError();
void clearSystemError();

// The reason of a system error number in Portuguese ("não há espaço livre
// no disco", "permissão negada", ...). An unknown number is named with the
// system's own text, never as an unknown error.
QString systemErrorText(int errorNumber);

// Finds `name` inside `folder` without regard to case (the payroll's
// Windows names): the exact name when it exists, else the first entry (in
// name order) equal to it ignoring case; empty when there is none.
QString findEntryIgnoringCase(const QString &folder, const QString &name);

// What a path names, links followed.
enum class FileKind {
    Missing,  // nothing there (or a link that leads nowhere)
    Regular,
    Directory,
    CharacterDevice,
    BlockDevice,
    Fifo,
    Socket,
    Other,
};
FileKind fileKind(const QString &path);

// Whether anything holds the name `path`, a link to nothing included: one
// question to the system (asked for every table a statement reads).
bool nameTaken(const QString &path);

// "uma pasta", "um dispositivo", "um FIFO (pipe nomeado)", ... for messages
// such as "é um dispositivo, não um arquivo comum".
QString fileKindText(FileKind kind);

// Forces what was written to the open file `handle` onto the disk. False
// with the system's error number in `errorNumber` when the system reports a
// failure (some file systems only report a full disk here).
bool syncToDisk(int handle, int &errorNumber);

// What tells one state of a file from another: its size, its time of last
// change to the nanosecond where the system keeps it, and the identity of
// the file itself (inode; on Windows the volume's file index), which a
// rename of another file into its place changes.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    quint64 identity = 0;
    bool operator==(const FileStamp &) const = default;
};

// The stamp of `path`, links followed; false when it cannot be read.
bool fileStamp(const QString &path, FileStamp &stamp);

// Writes `bytes` as the whole content of the file at `path` (created or
// truncated) and forces it onto the disk. False with the system's error
// number when any step failed; the file is then removed.
bool writeWholeFile(const QString &path, const QByteArray &bytes, int &errorNumber);

// Adds `bytes` at the end of the file at `path` (created when missing) in
// one write and forces it onto the disk. A file whose last line was cut
// short (a crash in an earlier append) gets a line break first, so the new
// lines stand on their own. False with the system's error number when any
// step failed; the file is then cut back to its old length (removed when
// this call created it).
bool appendToFile(const QString &path, const QByteArray &bytes, int &errorNumber);

// Renames `from` to `to`, replacing a file already there, in one step of
// the file system (a reader sees the old file or the new one).
bool replaceFile(const QString &from, const QString &to, int &errorNumber);

// Gives the complete file `temporary` the name `target` only when nothing
// holds that name yet, in one step, so that no reader ever sees the target
// empty or half written; `temporary` is gone afterwards either way unless
// the step failed for another reason than the name being taken. EEXIST in
// `errorNumber` when the name is taken. Where the file system has no hard
// links the name is taken exclusively and filled right after.
bool publishNewFile(const QString &temporary, const QString &target, int &errorNumber);

// A second name for an existing file (a hard link), where the file system
// has them.
bool hardLink(const QString &existing, const QString &newName, int &errorNumber);

// The name of the operating system's user running this process.
QString currentUserName();

// Runs the program at `path` in place of this one with this process's
// arguments after the first (`argv`, as main() got them). On POSIX the
// process becomes the program: its output, exit status and signals are the
// caller's. On Windows the program runs as a child on the same console and
// standard handles, and this process ends with its exit code. Returns only
// when the program could not be started, with the system's error number.
int runInstead(const QString &path, char **argv);

// A regular file's bytes, read-only, for as long as the object lives:
// mapped into memory where the file lies on a local disk, else (a network
// share, mapping refused, or Windows, where a mapped file cannot be
// shortened or replaced by its other users) read whole. The stamp
// is the open file's own, taken before its bytes are reached; a file
// replaced by a rename afterwards leaves these bytes as they were, one cut
// shorter in place is noticed by currentStamp() before its pages are read.
class ReadOnlyFile {
public:
    enum class Problem { None, Missing, NotRegular, Unreadable, TooLarge };
    enum class How { MapWhereLocal, Copy };

    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;
    ReadOnlyFile(ReadOnlyFile &&other) noexcept;
    ReadOnlyFile &operator=(ReadOnlyFile &&other) noexcept;

    // Opens the regular file (or a link to one) at `path`, holding at most
    // `largest` bytes. A device, a pipe or a folder is never opened for
    // reading. `errorNumber` holds the system's reason when Unreadable.
    Problem open(const QString &path, qint64 largest, How how, int &errorNumber);

    const char *data() const { return m_data; }
    qint64 size() const { return m_size; }
    bool isMapped() const { return m_mapped; }
    const FileStamp &stamp() const { return m_stamp; }
    // The stamp of the open file now, whatever its name leads to.
    bool currentStamp(FileStamp &stamp) const;

    // How a mapped file is read next: every page in order (a pass), or a
    // page here and there (lookups, which then bring in only the page they
    // read). givePagesBack() lets the system take back the pages read so
    // far: they stay in its cache and come back cheaply when read again,
    // so a pass over a large file does not hold it whole. A copy ignores both.
    enum class Reading { Pass, Lookups };
    void expect(Reading reading) const;
    void givePagesBack() const;

private:
    void release();

    const char *m_data = nullptr;
    qint64 m_size = 0;
    bool m_mapped = false;
    QByteArray m_copy;  // when not mapped
    FileStamp m_stamp;
    qintptr m_handle = -1;   // the open file (a HANDLE on Windows)
    qintptr m_mapping = -1;  // Windows: the file mapping object
};

// This process's id, and whether a process of that id runs on this machine.
qint64 currentProcessId();
bool processIsRunning(qint64 processId);

// Reads one line typed on the terminal without showing it (a password),
// after writing `prompt` to the standard error output; the line break is not
// part of it. nullopt when the standard input is no terminal.
std::optional<QByteArray> readSecretLine(const QString &prompt);

}  // namespace core
