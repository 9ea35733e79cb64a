#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <optional>

namespace cli {

// Exit codes of quiravo-cli, as --help lists them.
enum Exit {
    Ok = 0,        // done
    Findings = 1,  // done: the case has validation findings
    Usage = 2,     // an unknown command or option, a missing or bad value
    Failure = 3,   // could not run: a base, table or employee missing or damaged, a loading error,
                   // a write refused or failed
};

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

// Small argument reader shared by the commands. Arguments taken stay in
// place, so what an option is followed by is what the operator typed,
// whatever the order in which the command reads its options.
class Args {
public:
    explicit Args(QStringList args) : m_args(std::move(args)), m_taken(m_args.size(), false) { }
    // Takes "--name VALUE" and returns VALUE (empty when absent). A value
    // that is missing, empty or another option ("--out --force") is a
    // UsageError naming the option, and so is the option given twice.
    QString option(const QString &name);
    // As option(), but an empty value is allowed (it clears something);
    // nullopt when the option is absent.
    std::optional<QString> clearableOption(const QString &name);
    QStringList options(const QString &name);  // every occurrence, each checked as above
    bool flag(const QString &name);            // takes every "--name"
    // What is left must be exactly `count` positional arguments.
    QStringList positional(int count);

private:
    int find(const QString &key, int from = 0) const;  // first argument not taken equal to key; -1
    QString take(const QString &key, int at);          // the value after m_args[at], checked

    QStringList m_args;
    QVector<bool> m_taken;
};

}  // namespace cli
