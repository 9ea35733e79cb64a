#pragma once

// Internal to the payroll layer: the operator's messages for a table that
// cannot be read. Each names the table and the folder.

#include <QString>

namespace payroll::errors {

QString tableNotFound(const QString &table, const QString &folder);
QString folderNotFound(const QString &folder);
QString unreadable(const QString &table, const QString &folder, const QString &reason);
QString notParadox(const QString &table, const QString &folder);
QString notRegularFile(const QString &table, const QString &folder);
QString unknownVersion(const QString &table, const QString &folder, int versionByte);
QString damaged(const QString &table, const QString &folder, const QString &detail);
QString passwordProtected(const QString &table, const QString &folder);
QString unknownFieldType(const QString &table, const QString &folder, const QString &field);
QString fieldUnreadable(const QString &table, const QString &folder, const QString &field, const QString &reason);
// The file changed again and again while it was being read (the payroll
// program writing it): nothing read from it is used.
QString changedWhileReading(const QString &table, const QString &folder);
QString fieldNotFound(const QString &field, const QString &dataset);

}  // namespace payroll::errors
