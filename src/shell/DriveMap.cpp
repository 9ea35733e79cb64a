#include "DriveMap.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace shell {

void DriveMap::map(QChar letter, const QString &folder)
{
    m_drives.insert(letter.toUpper(), QDir::cleanPath(folder));
}

bool DriveMap::isMapped(QChar letter) const
{
    return m_drives.contains(letter.toUpper());
}

QString DriveMap::folderOf(QChar letter) const
{
    return m_drives.value(letter.toUpper());
}

bool DriveMap::isDrivePath(const QString &text)
{
    return text.size() >= 2 && text.at(1) == QLatin1Char(':') && text.at(0).isLetter() && text.at(0).unicode() < 128;
}

namespace {

QString walk(const QString &root, const QString &rest)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]+"));
    const QStringList parts = rest.split(separators, Qt::SkipEmptyParts);
    QStringList resolved;
    bool onDisk = true;  // once a component is missing, the rest is taken as written
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!resolved.isEmpty())
                resolved.removeLast();
            onDisk = QFileInfo::exists(root + '/' + resolved.join('/'));
            continue;
        }
        QString name = part;
        if (onDisk) {
            const QString found = findEntryIgnoringCase(root + '/' + resolved.join('/'), part);
            if (found.isEmpty())
                onDisk = false;
            else
                name = found;
        }
        resolved << name;
    }
    if (resolved.isEmpty())
        return root;
    return root == QLatin1String("/") ? root + resolved.join('/') : root + '/' + resolved.join('/');
}

}  // namespace

QString DriveMap::resolve(const QString &text) const
{
    if (isDrivePath(text)) {
        const QString root = folderOf(text.at(0));
        if (root.isEmpty())
            return {};
        return walk(root, text.mid(2));
    }
    if (text.startsWith(QLatin1Char('/')))
        return walk(QStringLiteral("/"), text);
    return {};
}

QString DriveMap::existingFolder(const QString &text) const
{
    const QString path = resolve(text);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return {};
    return path;
}

}  // namespace shell
