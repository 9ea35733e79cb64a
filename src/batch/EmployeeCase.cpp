#include "EmployeeCase.h"

#include "shell/EmployeeList.h"
#include "termination/Record.h"

namespace batch {

core::Outcome<core::Done> loadEmployeeCase(shell::Session &session, const QString &employeeCode,
                                           termination::CaseInputs &inputs, termination::CaseTables &tables,
                                           termination::LoadedCase &loaded)
{
    return core::guarded([&]() -> core::Outcome<core::Done> {
        shell::AbrirQueryFuncionario(session.QFunc(), employeeCode, QString(), QStringLiteral("NR_CPF"));
        if (session.QFunc().isEmpty())
            return core::Refusal{
                QStringLiteral("funcionário %1 não encontrado (informe o código com os zeros à esquerda)")
                    .arg(employeeCode),
                {}};
        const termination::CaseSource source{termination::Record::current(session.QFunc(), QStringLiteral("CADFUN")),
                                             termination::Record::current(session.QFilial(), QStringLiteral("Filial")),
                                             session.companyFolder(), session.settings().programFolder};
        return termination::loadCase(source, inputs, tables, loaded);
    });
}

}  // namespace batch
