#pragma once

#include <QByteArray>
#include <QString>

// The whole content of a regular file, to compare a file before and after
// something that must leave it as it was; empty when it is missing or no
// regular file (a pipe would block).
QByteArray fileBytes(const QString &path);
