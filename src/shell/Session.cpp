#include "Session.h"

#include "EmployeeList.h"

namespace shell {

namespace {
Session *g_current = nullptr;
}

Session::Session(Settings settings, QObject *parent) : QObject(parent), m_settings(std::move(settings))
{
    g_current = this;
}

Session::~Session()
{
    if (g_current == this)
        g_current = nullptr;
}

Session *Session::current()
{
    return g_current;
}

void Session::AbrirQueryFuncionario(const QString &filtroCodigo, const QString &filtroNome, const QString &campoOrdem)
{
    // The lists must let go of the old rows even when the new query fails.
    try {
        shell::AbrirQueryFuncionario(m_func, filtroCodigo, filtroNome, campoOrdem);
    } catch (...) {
        emit employeesChanged();
        throw;
    }
    emit employeesChanged();
}

}  // namespace shell
