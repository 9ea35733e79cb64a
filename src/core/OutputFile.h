#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>

namespace core {

// Every file the program writes for the operator (the Homolognet XML, the
// DIRF, the TRCT's PDF) goes through here. The bytes go to a temporary file
// beside the target; every write and the final flush are checked; the
// target is replaced only when all of it reached the disk. Any failure
// cancels the save: the target stays exactly as it was and no temporary
// file is left. errorString() then says why, in Portuguese, naming the file
// and the system's reason ("não há espaço livre no disco", ...).
//
// Only a regular file or a new path is written: a folder, a device, a FIFO
// or a socket (or a link to one) is refused before anything is written.
//
//     core::OutputFile file(fileName);
//     if (!file.open())
//         return fail(file.errorString());
//     writeEverything(file);  // a QIODevice: QTextStream, QPdfWriter, ...
//     if (!file.commit())
//         return fail(file.errorString());
//
// Writers may ignore the results of their writes: after the first failure
// every write returns -1 and commit() refuses. Destroying or closing the
// device without commit() cancels the save.
class OutputFile : public QIODevice {
public:
    explicit OutputFile(const QString &target);
    ~OutputFile() override;

    const QString &target() const { return m_target; }

    // Why no output file may be written at `target`, as the message to show
    // ("Não foi possível gravar "/dev/null": é um dispositivo, não um arquivo
    // comum; nada foi gravado"); empty for a regular file (or a link to one)
    // and for a path where nothing is yet. open() and commit() check it too.
    static QString refusal(const QString &target);

    // Checks the target and creates the temporary file. `mode` must be
    // WriteOnly (Text allowed); false with errorString() set otherwise.
    bool open(OpenMode mode = QIODevice::WriteOnly) override;

    // Flushes, forces the data onto the disk and renames the temporary file
    // over the target. False, with the save cancelled and errorString() set,
    // when anything failed since open().
    bool commit();

    // Drops what was written: the target stays as it was. Also what close()
    // and the destructor do to a save that was not committed.
    void cancel();
    void close() override { cancel(); }

    // True once a write, the flush or the commit failed.
    bool hasFailed() const { return m_failed; }

    // Seeking back would defeat the check of every write.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    // "<action> "<target>": <the system's reason>; nada foi gravado".
    QString failure(const char *action, int errorNumber) const;
    // Keeps the first failure's message, drops the save, returns false.
    bool fail(const QString &message);
    void dropSave();  // removes the temporary file
    bool finish();    // commit() but for closing the device

    QString m_target;
    QSaveFile m_file;
    bool m_failed = false;
    QString m_message;  // the first failure
};

}  // namespace core
