#include "support/TestHost.h"

#include "shell/BaseSelection.h"

bool TestHost::openBase(const QString &folder, const QString &branch)
{
    return shell::pointAtBase(m_session.QFunc(), m_session.QFilial(), folder, branch);
}

void TestHost::listEmployees()
{
    m_session.AbrirQueryFuncionario(QString(), QString(), QStringLiteral("NR_CPF"));
}
