#include "CliCommand.h"

namespace cli {

QString Args::option(const QString &name)
{
    const QString key = "--" + name;
    const int at = m_args.indexOf(key);
    if (at < 0)
        return {};
    if (at + 1 >= m_args.size())
        throw UsageError{QStringLiteral("a opção %1 precisa de um valor").arg(key)};
    const QString value = m_args.at(at + 1);
    m_args.remove(at, 2);
    return value;
}

QStringList Args::options(const QString &name)
{
    QStringList values;
    while (m_args.contains("--" + name))
        values << option(name);
    return values;
}

bool Args::flag(const QString &name)
{
    return m_args.removeAll("--" + name) > 0;
}

QStringList Args::positional(int count)
{
    for (const QString &a : m_args) {
        // A lone "-" or a negative number is a value, not an option.
        if (a.startsWith("--"))
            throw UsageError{QStringLiteral("opção desconhecida: %1").arg(a)};
    }
    if (m_args.size() != count)
        throw UsageError{QStringLiteral("esperados %1 argumento(s), recebidos %2").arg(count).arg(m_args.size())};
    return m_args;
}

}  // namespace cli
