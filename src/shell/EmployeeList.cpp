#include "EmployeeList.h"

#include "payroll/DatabaseError.h"

#include <QRegularExpression>

namespace shell {

const QVector<ListColumn> &employeeColumns()
{
    static const QVector<ListColumn> columns = {
        {"CODFUN", "Codigo"},
        {"NOME", "Nome"},
        {"ENDERECO", "Endereço"},
        {"CIDADE", "Cidade"},
        {"BAIRRO", "Bairro"},
        {"UF", "Uf"},
        {"CEP", "Cep"},
        {"SEXO", "Sexo"},
        {"NR_CPF", "Cpf"},
        {"DT_ADMIS", "Admissão"},
        {"DT_AFAST", "Afastamento"},
    };
    return columns;
}

void AbrirQueryFuncionario(payroll::Query &qFunc, const QString &filtroCodigo, const QString &filtroNome,
                           const QString &campoOrdem, const QStringList &campos)
{
    qFunc.close();
    // The order and list fields are column names chosen by the program,
    // never typed by the operator; anything else would change what the SQL
    // does.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(campoOrdem).hasMatch())
        throw payroll::DatabaseError(QStringLiteral("Campo de ordem inválido: \"%1\".").arg(campoOrdem));
    for (const QString &campo : campos) {
        if (!identifier.match(campo).hasMatch())
            throw payroll::DatabaseError(QStringLiteral("Campo da lista inválido: \"%1\".").arg(campo));
    }

    QStringList sql{campos.isEmpty() ? QStringLiteral(" SELECT *FROM Cadfun")
                                     : QStringLiteral(" SELECT %1 FROM Cadfun").arg(campos.join(QStringLiteral(", "))),
                    QStringLiteral(" Where nome is not null ")};
    QVariantList params;
    if (!filtroNome.isEmpty()) {
        sql << QStringLiteral(" and NOME LIKE ?");
        params << QVariant(QLatin1Char('%') + filtroNome + QLatin1Char('%'));
    }
    if (!filtroCodigo.isEmpty()) {
        sql << QStringLiteral(" and CODFUN = ?");
        params << QVariant(filtroCodigo);
    }
    sql << QStringLiteral("order by ") + campoOrdem;
    qFunc.setSql(sql);
    qFunc.setParams(params);

    if (qFunc.folder().isEmpty())
        throw payroll::DatabaseError(
            QStringLiteral("Nenhuma base de dados foi selecionada: a tabela Cadfun não pode ser aberta."));
    qFunc.open();
}

}  // namespace shell
