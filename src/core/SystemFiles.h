#pragma once

#include <QString>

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

// "uma pasta", "um dispositivo", "um FIFO (pipe nomeado)", ... for messages
// such as "é um dispositivo, não um arquivo comum".
QString fileKindText(FileKind kind);

// Forces what was written to the open file `handle` onto the disk. False
// with the system's error number in `errorNumber` when the system reports a
// failure (some file systems only report a full disk here).
bool syncToDisk(int handle, int &errorNumber);

}  // namespace core
