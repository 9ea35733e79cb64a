#pragma once

#include <QString>

#include <stdexcept>

namespace payroll {

// Every failure of the payroll layer. The message is Portuguese, for the
// operator, and names the table and the folder involved.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message) : std::runtime_error(message.toStdString()) { }
    QString message() const { return QString::fromStdString(what()); }
};

// A write refused because the row changed in the file since the table was
// read (another program wrote it): rereading the table lets it be retried.
class ChangedSinceRead : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

}  // namespace payroll
