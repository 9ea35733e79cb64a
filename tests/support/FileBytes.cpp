#include "FileBytes.h"

#include <QFile>
#include <QFileInfo>

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))  // a pipe would block
        return {};
    return file.readAll();
}
