#include "WindowRoutes.h"

#include "core/Messages.h"

namespace shell {

QString actionCaption(WindowAction action)
{
    switch (action) {
    case WindowAction::EmployeeEditor: return QStringLiteral("Editar Funcionario");
    case WindowAction::PayItemRelations: return QStringLiteral("Tab Relacionamento");
    case WindowAction::Dirf: return QStringLiteral("Gerar Dirf");
    case WindowAction::Trct: return QStringLiteral("Termo Rescisão");
    case WindowAction::EsocialS2299: return QStringLiteral("Gerar eSocial (S-2299)");
    case WindowAction::ChangeHistory: return QStringLiteral("Histórico de alterações");
    }
    return QString();
}

QString notAvailableMessage(WindowAction action)
{
    return QStringLiteral("A função \"%1\" não está disponível nesta versão do Quiravo.").arg(actionCaption(action));
}

void WindowRoutes::set(WindowAction action, OpenWindow open)
{
    if (open)
        m_routes[action] = std::move(open);
    else
        m_routes.erase(action);
}

bool WindowRoutes::has(WindowAction action) const
{
    return m_routes.count(action) > 0;
}

void WindowRoutes::open(WindowAction action, WindowHost &host) const
{
    const auto route = m_routes.find(action);
    if (route == m_routes.end()) {
        host.messages().information(notAvailableMessage(action));
        return;
    }
    route->second(host);
}

}  // namespace shell
