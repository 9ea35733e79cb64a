#include "EmployeeCase.h"

#include "shell/EmployeeList.h"
#include "termination/Record.h"

#include <stdexcept>

namespace batch {

termination::LoadStatus loadEmployeeCase(shell::Session &session, const QString &employeeCode,
                                         termination::CaseInputs &inputs, termination::CaseTables &tables,
                                         termination::LoadedCase &loaded, const termination::ErrorReporter &report)
{
    shell::AbrirQueryFuncionario(session.QFunc(), employeeCode, QString(), QStringLiteral("NR_CPF"));
    if (session.QFunc().isEmpty())
        throw std::runtime_error(
            QStringLiteral("funcionário %1 não encontrado (informe o código com os zeros à esquerda)")
                .arg(employeeCode)
                .toStdString());
    const termination::CaseSource source{termination::Record::current(session.QFunc(), QStringLiteral("CADFUN")),
                                         termination::Record::current(session.QFilial(), QStringLiteral("Filial")),
                                         session.companyFolder(), session.settings().programFolder};
    return termination::loadCase(source, inputs, tables, loaded, report);
}

}  // namespace batch
