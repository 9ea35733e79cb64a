#pragma once

#include "core/SystemFiles.h"

#include <QMap>
#include <QString>

namespace shell {

// Windows paths of the payroll ("C:\LUMERA\EMP01") mapped onto this
// machine's folders, as emulators of Windows do: a drive letter stands for a
// folder, backslashes (and slashes) separate components, runs of them count
// as one, and each component is matched against what is on disk without
// regard to case.
class DriveMap {
public:
    // `folder` is where the drive's root lies ("/srv/lumera/C").
    void map(QChar letter, const QString &folder);
    bool isMapped(QChar letter) const;
    QString folderOf(QChar letter) const;  // empty when unmapped
    bool isEmpty() const { return m_drives.isEmpty(); }

    // True for a text that starts with a drive letter and a colon.
    static bool isDrivePath(const QString &text);

    // The real path of a folder or file text. A drive path goes through the
    // map; an absolute path of this machine is matched the same way from
    // its root. Components that exist are taken with their case on disk,
    // the rest as written (the result then does not exist). "." is skipped
    // and ".." never climbs above the drive's root. Empty result: an unmapped
    // drive, or a text that is neither (relative or empty).
    QString resolve(const QString &text) const;

    // resolve() when the result is an existing folder; empty otherwise.
    QString existingFolder(const QString &text) const;

private:
    QMap<QChar, QString> m_drives;  // upper-case letter -> folder
};

using core::findEntryIgnoringCase;

}  // namespace shell
