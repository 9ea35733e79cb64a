#pragma once

#include "core/Outcome.h"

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

// A command that cannot run: the message goes to stderr, exit 3.
[[noreturn]] void fail(const QString &message);

struct Io {
    QTextStream &out;
    QTextStream &err;
};

// Tells a refusal on stderr: what the operator must read as it is (the
// findings, a rule's own text), then the reason after "quiravo-cli: ";
// Failure.
int exitCode(Io &io, const core::Refusal &refusal);

// The refusal of a command that would replace `fileName` without --substituir.
core::Refusal existingFile(const QString &fileName);

// The exit code of a job's outcome, the one way every command reports it:
// refused, it is told on stderr and gives Failure; a result with findings
// gives Findings (the command has printed them where its output puts them);
// a result without gives Ok.
template <typename T>
int exitCode(Io &io, const core::Outcome<T> &outcome)
{
    if (outcome.refused())
        return exitCode(io, outcome.why());
    return outcome.hasFindings() ? Findings : Ok;
}

// What an option takes after its name.
enum class ValueKind {
    Flag,       // nothing: "--substituir"
    Value,      // one value, at most once: "--ano 2023"
    Repeated,   // one value, any number of times: "--entrada NOME=VALOR ..."
    Clearable,  // one value that may be an empty text, which clears something
};

// One option of a command, as the operator types it. `name` is the
// Portuguese name that --help shows; `aliases` are older names that
// scripts may still use. Options of the same `group` exclude each other;
// a required group (or a required option alone) must be given.
struct Option {
    QString name;
    QStringList aliases;
    ValueKind kind = ValueKind::Value;
    QString valueName;  // "CODIGO", shown in the usage line
    QString help;
    bool required = false;
    QString group;
    bool draws = false;  // giving it makes the command draw pages (the GUI side of Qt)
    bool signs = false;  // giving it makes the command sign events (xmlsec and OpenSSL)
    // Another use of the command ("dirf --verificar ARQUIVO"): given, it
    // takes only the configuration beside it and no option is required.
    bool standalone = false;
};

class Args;

// One sub-command with everything --help, the option checks and the
// choice of application need to know about it.
struct Command {
    QString name;  // Portuguese
    QStringList aliases;
    QString summary;     // one line for --help
    QString positional;  // "VALOR" for the commands that take one; empty when none
    QVector<Option> options;
    int (*run)(Args &args, Io &io);
    bool draws = false;  // it draws pages whatever its options (the GUI side of Qt)
    bool signs = false;  // it may sign events whatever its options (xmlsec and OpenSSL)

    const Option *option(const QString &spelling) const;  // by name or alias, without "--"
    QString usage() const;                                // "trct --funcionario CODFUN ... "
};

// The arguments of one command, checked against its declaration: an
// option the command does not declare, a value missing, empty (unless the
// option is clearable) or that is another option ("--saida --substituir"),
// an option of single value given twice, two options of one group, or a
// required option missing are UsageErrors naming the option. Options are
// read by their Portuguese name; an older name typed by the operator is the
// same option.
class Args {
public:
    Args(QStringList args, const Command &command);

    QString option(const QString &name);                          // empty when absent
    std::optional<QString> clearableOption(const QString &name);  // nullopt when absent
    QStringList options(const QString &name);                     // every occurrence
    bool flag(const QString &name);
    bool given(const QString &name) const;
    // What is not an option: exactly as many values as the command declares.
    QStringList positional(int count);

    // "--ano", for messages about an option.
    static QString spelled(const QString &name) { return QStringLiteral("--") + name; }

private:
    struct Given {
        const Option *option;
        QString typed;  // "--company": messages name the option as the operator typed it
        QString value;
    };
    const Option &declared(const QString &name) const;  // a name the command never declared is a program error
    QVector<Given> occurrencesOf(const QString &name) const;

    const Command &m_command;
    QVector<Given> m_given;
    QStringList m_positional;
};

}  // namespace cli
