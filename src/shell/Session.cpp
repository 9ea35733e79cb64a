#include "Session.h"

#include "BaseSelection.h"
#include "EmployeeList.h"
#include "ReferenceTables.h"

namespace shell {

Session::Session(Settings settings, QObject *parent) : QObject(parent), m_settings(std::move(settings)) { }

Session::~Session() = default;

bool Session::chooseBase(const QString &folder, const QString &branchName)
{
    return pointAtBase(m_func, m_filial, folder, branchName);
}

QString Session::installReferenceTables() const
{
    return copyMissingReferenceTables(m_settings.programFolder, companyFolder());
}

void Session::AbrirQueryFuncionario(const QString &filtroCodigo, const QString &filtroNome, const QString &campoOrdem)
{
    m_listFilters = ListFilters{filtroCodigo, filtroNome, campoOrdem};
    openEmployees(QString());
}

void Session::reopenEmployees()
{
    if (!m_listFilters)
        return;
    const QString codfun = m_func.isOpen() && !m_func.isEmpty() ? m_func.text(QStringLiteral("CODFUN")) : QString();
    openEmployees(codfun);
}

void Session::openEmployees(const QString &keepCodfun)
{
    // The lists must let go of the old rows even when the new query fails.
    try {
        shell::AbrirQueryFuncionario(m_func, m_listFilters->codigo, m_listFilters->nome, m_listFilters->ordem);
    } catch (...) {
        emit employeesChanged();
        throw;
    }
    if (!keepCodfun.isEmpty())
        m_func.locate(QStringLiteral("CODFUN"), keepCodfun);
    emit employeesChanged();
}

}  // namespace shell
