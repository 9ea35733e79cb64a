#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace cli {

// Exit codes of quiravo-cli.
enum Exit { Ok = 0, Failure = 1, Usage = 2 };

// A usage error: the message goes to stderr with the command's usage, exit 2.
struct UsageError {
    QString message;
};

struct Io {
    QTextStream &out;
    QTextStream &err;
};

// One sub-command: `run` gets the arguments after the command name.
struct Command {
    const char *name;
    const char *usage;    // "words AMOUNT [--lower]"
    const char *summary;  // one line for --help
    int (*run)(const QStringList &args, Io &io);
};

// Small argument reader shared by the commands.
class Args {
public:
    explicit Args(QStringList args) : m_args(std::move(args)) {}
    // Removes "--name VALUE" and returns VALUE (empty when absent); a missing
    // value is a UsageError.
    QString option(const QString &name);
    QStringList options(const QString &name);  // every occurrence
    bool flag(const QString &name);            // removes "--name"
    // What is left must be exactly `count` positional arguments.
    QStringList positional(int count);

private:
    QStringList m_args;
};

}  // namespace cli
