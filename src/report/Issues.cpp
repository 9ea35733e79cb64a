#include "Issues.h"

namespace report {

void Issues::add(const QString &object, const QString &what)
{
    add(object.isEmpty() ? what : object + QStringLiteral(": ") + what);
}

void Issues::add(const QString &line)
{
    if (m_seen.contains(line))
        return;
    m_seen.insert(line);
    m_lines.append(line);
}

void Issues::merge(const Issues &other)
{
    for (const QString &line : other.m_lines)
        add(line);
}

QString Issues::summary(const QString &fileName) const
{
    if (m_lines.isEmpty())
        return {};
    constexpr int kShown = 20;
    QStringList shown = m_lines.mid(0, kShown);
    if (m_lines.size() > kShown)
        shown << QStringLiteral("... e mais %1 item(ns)").arg(m_lines.size() - kShown);
    return QStringLiteral("O modelo \"%1\" usa recursos que o Quiravo não desenha; foram ignorados:\n%2")
        .arg(fileName, shown.join(QLatin1Char('\n')));
}

}  // namespace report
