#include "CliCommand.h"

#include <stdexcept>

namespace cli {

namespace {

QString valueText(const Option &o)
{
    if (o.kind == ValueKind::Flag)
        return {};
    return QLatin1Char(' ') + (o.valueName.isEmpty() ? QStringLiteral("VALOR") : o.valueName);
}

QString optionUsage(const Option &o)
{
    QString text = Args::spelled(o.name) + valueText(o);
    if (o.kind == ValueKind::Repeated)
        text += QStringLiteral(" ...");
    return text;
}

}  // namespace

void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

int exitCode(Io &io, const core::Refusal &refusal)
{
    for (const QString &finding : refusal.findings)
        io.err << finding << "\n";
    if (!refusal.message.isEmpty())
        io.err << "quiravo-cli: " << refusal.message << "\n";
    return Failure;
}

core::Refusal existingFile(const QString &fileName)
{
    return core::Refusal{QStringLiteral("o arquivo já existe: %1 (use --force para substituí-lo)").arg(fileName), {}};
}

const Option *Command::option(const QString &spelling) const
{
    for (const Option &o : options) {
        if (o.name == spelling || o.aliases.contains(spelling))
            return &o;
    }
    return nullptr;
}

QString Command::usage() const
{
    QStringList parts{name};
    QStringList groupsShown;
    QStringList otherForms;
    for (const Option &o : options) {
        if (o.standalone) {
            otherForms << name + QLatin1Char(' ') + optionUsage(o);
            continue;
        }
        if (o.group.isEmpty()) {
            parts << (o.required ? optionUsage(o) : QLatin1Char('[') + optionUsage(o) + QLatin1Char(']'));
            continue;
        }
        if (groupsShown.contains(o.group))
            continue;
        groupsShown << o.group;
        QStringList members;
        bool required = false;
        for (const Option &member : options) {
            if (member.group == o.group) {
                members << optionUsage(member);
                required = required || member.required;
            }
        }
        const QString joined = members.join(QStringLiteral(" | "));
        parts << (required ? QLatin1Char('(') + joined + QLatin1Char(')')
                           : QLatin1Char('[') + joined + QLatin1Char(']'));
    }
    if (!positional.isEmpty())
        parts << positional;
    return (QStringList{parts.join(QLatin1Char(' '))} + otherForms).join(QStringLiteral("  |  "));
}

Args::Args(QStringList args, const Command &command) : m_command(command)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // A lone "-" or a negative number is a value, not an option.
        if (!arg.startsWith(QLatin1String("--"))) {
            m_positional << arg;
            continue;
        }
        const Option *o = command.option(arg.mid(2));
        if (!o)
            throw UsageError{QStringLiteral("opção desconhecida: %1").arg(arg)};
        if (o->kind == ValueKind::Flag) {
            m_given.append(Given{o, arg, QString()});
            continue;
        }
        if (i + 1 >= args.size())
            throw UsageError{QStringLiteral("a opção %1 precisa de um valor").arg(arg)};
        const QString value = args.at(++i);
        if (value.isEmpty() && o->kind != ValueKind::Clearable)
            throw UsageError{QStringLiteral("a opção %1 precisa de um valor, não de um texto vazio").arg(arg)};
        if (value.startsWith(QLatin1String("--")))
            throw UsageError{QStringLiteral("a opção %1 precisa de um valor, mas veio seguida de %2").arg(arg, value)};
        m_given.append(Given{o, arg, value});
    }

    for (const Given &g : m_given) {
        if (!g.option->standalone)
            continue;
        for (const Given &other : m_given) {
            if (other.option != g.option && other.option->name != QLatin1String("configuracao"))
                throw UsageError{QStringLiteral("%1 não pode ser usado com %2").arg(g.typed, other.typed)};
        }
        return;
    }

    for (const Option &o : command.options) {
        const QVector<Given> occurrences = occurrencesOf(o.name);
        const int count = int(occurrences.size());
        if (count > 1 && o.kind != ValueKind::Repeated && o.kind != ValueKind::Flag)
            throw UsageError{QStringLiteral("a opção %1 foi dada mais de uma vez").arg(occurrences.last().typed)};
        if (o.group.isEmpty()) {
            if (o.required && count == 0)
                throw UsageError{QStringLiteral("informe %1").arg(optionUsage(o))};
            continue;
        }
        QStringList members, givenMembers;
        bool required = false;
        for (const Option &member : command.options) {
            if (member.group != o.group)
                continue;
            members << optionUsage(member);
            required = required || member.required;
            const QVector<Given> memberGiven = occurrencesOf(member.name);
            if (!memberGiven.isEmpty())
                givenMembers << memberGiven.first().typed;
        }
        if (givenMembers.size() > 1)
            throw UsageError{
                QStringLiteral("%1 não podem ser usados juntos").arg(givenMembers.join(QStringLiteral(" e ")))};
        if (required && givenMembers.isEmpty())
            throw UsageError{QStringLiteral("informe %1").arg(members.join(QStringLiteral(" ou ")))};
    }
}

const Option &Args::declared(const QString &name) const
{
    for (const Option &o : m_command.options) {
        if (o.name == name)
            return o;
    }
    throw std::logic_error("option not declared by its command: " + name.toStdString());
}

QVector<Args::Given> Args::occurrencesOf(const QString &name) const
{
    QVector<Given> found;
    for (const Given &g : m_given) {
        if (g.option->name == name)
            found << g;
    }
    return found;
}

QString Args::option(const QString &name)
{
    declared(name);
    const QVector<Given> found = occurrencesOf(name);
    return found.isEmpty() ? QString() : found.first().value;
}

std::optional<QString> Args::clearableOption(const QString &name)
{
    declared(name);
    const QVector<Given> found = occurrencesOf(name);
    if (found.isEmpty())
        return std::nullopt;
    return found.first().value;
}

QStringList Args::options(const QString &name)
{
    declared(name);
    QStringList values;
    for (const Given &g : occurrencesOf(name))
        values << g.value;
    return values;
}

bool Args::flag(const QString &name)
{
    return given(name);
}

bool Args::given(const QString &name) const
{
    declared(name);
    return !occurrencesOf(name).isEmpty();
}

QStringList Args::positional(int count)
{
    if (m_positional.size() != count)
        throw UsageError{QStringLiteral("esperados %1 argumento(s), recebidos %2").arg(count).arg(m_positional.size())};
    return m_positional;
}

}  // namespace cli
