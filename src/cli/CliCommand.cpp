#include "CliCommand.h"

namespace cli {

int Args::find(const QString &key, int from) const
{
    for (int i = from; i < m_args.size(); ++i) {
        if (!m_taken.at(i) && m_args.at(i) == key)
            return i;
    }
    return -1;
}

QString Args::take(const QString &key, int at)
{
    m_taken[at] = true;
    if (at + 1 >= m_args.size())
        throw UsageError{QStringLiteral("a opção %1 precisa de um valor").arg(key)};
    const QString value = m_args.at(at + 1);
    if (value.isEmpty())
        throw UsageError{QStringLiteral("a opção %1 precisa de um valor, não de um texto vazio").arg(key)};
    if (m_taken.at(at + 1) || value.startsWith(QLatin1String("--")))
        throw UsageError{QStringLiteral("a opção %1 precisa de um valor, mas veio seguida de %2").arg(key, value)};
    m_taken[at + 1] = true;
    return value;
}

QString Args::option(const QString &name)
{
    const QString key = "--" + name;
    const int at = find(key);
    if (at < 0)
        return {};
    if (find(key, at + 1) >= 0)
        throw UsageError{QStringLiteral("a opção %1 foi dada mais de uma vez").arg(key)};
    return take(key, at);
}

std::optional<QString> Args::clearableOption(const QString &name)
{
    const QString key = "--" + name;
    const int at = find(key);
    if (at < 0)
        return std::nullopt;
    if (at + 1 < m_args.size() && m_args.at(at + 1).isEmpty() && !m_taken.at(at + 1)) {
        if (find(key, at + 1) >= 0)
            throw UsageError{QStringLiteral("a opção %1 foi dada mais de uma vez").arg(key)};
        m_taken[at] = true;
        m_taken[at + 1] = true;
        return QString();
    }
    return option(name);
}

QStringList Args::options(const QString &name)
{
    const QString key = "--" + name;
    QStringList values;
    for (int at = find(key); at >= 0; at = find(key, at + 1))
        values << take(key, at);
    return values;
}

bool Args::flag(const QString &name)
{
    const QString key = "--" + name;
    bool found = false;
    for (int at = find(key); at >= 0; at = find(key, at + 1)) {
        m_taken[at] = true;
        found = true;
    }
    return found;
}

QStringList Args::positional(int count)
{
    QStringList left;
    for (int i = 0; i < m_args.size(); ++i) {
        if (m_taken.at(i))
            continue;
        // A lone "-" or a negative number is a value, not an option.
        if (m_args.at(i).startsWith(QLatin1String("--")))
            throw UsageError{QStringLiteral("opção desconhecida: %1").arg(m_args.at(i))};
        left << m_args.at(i);
    }
    if (left.size() != count)
        throw UsageError{QStringLiteral("esperados %1 argumento(s), recebidos %2").arg(count).arg(left.size())};
    return left;
}

}  // namespace cli
