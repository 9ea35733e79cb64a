#pragma once

// A small file system of the test's own, to fill up: a tmpfs mounted on a
// temporary folder inside a private mount namespace of the calling thread
// (and of the processes it starts), so nothing shows outside the test.
// Needs Linux and root; elsewhere isMounted() is false and why() says so.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#endif

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes)
    {
#ifdef __linux__
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        const QByteArray where = QFile::encodeName(m_dir.path());
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::unshare(CLONE_NEWNS) != 0)
            m_why = QStringLiteral("unshare: ") + QString::fromLocal8Bit(std::strerror(errno));
        // The mount must not travel back to the namespace the test came from.
        else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            m_why = QStringLiteral("making / private: ") + QString::fromLocal8Bit(std::strerror(errno));
        else if (::mount("tmpfs", where.constData(), "tmpfs", 0, options.constData()) != 0)
            m_why = QStringLiteral("mount tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        else
            m_mounted = true;
#else
        Q_UNUSED(bytes);
        m_why = QStringLiteral("needs Linux");
#endif
    }

    ~SmallDisk()
    {
#ifdef __linux__
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
#endif
    }

    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const
    {
        return m_mounted;
    }
    QString why() const
    {
        return m_why;
    }
    QString path() const
    {
        return m_dir.path();
    }

    qint64 freeBytes() const
    {
#ifdef __linux__
        struct statvfs status { };
        if (::statvfs(QFile::encodeName(path()).constData(), &status) != 0)
            return -1;
        return qint64(status.f_bavail) * qint64(status.f_frsize);
#else
        return -1;
#endif
    }

    // Fills the disk with a file of its own (".filler" at the top) until
    // exactly `leave` bytes are free; false when that could not be done.
    bool fillLeaving(qint64 leave)
    {
        QFile filler(path() + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray block(4096, 'x');
        for (qint64 left = freeBytes() - leave; left > 0; left -= block.size()) {
            if (filler.write(block.constData(), qMin<qint64>(left, block.size())) < 0)
                return false;
        }
        return filler.flush() && freeBytes() == leave;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_why;
};
