#include "EventCases.h"

#include "payroll/PayrollSchema.h"

#include <QDate>

namespace eventcase {

termination::Record row(const QString &table, const QVariantMap &values)
{
    const payroll::FieldList fields = payroll::payrollSchema(table)->definition.fields;
    payroll::Row cells;
    for (const payroll::FieldInfo &field : fields)
        cells.append(values.value(field.name));
    return termination::Record(table, fields, cells);
}

termination::Record employee(const QVariantMap &changes)
{
    QVariantMap values{{"CODFUN", "010036"},
                       {"NOME", "ANA DAS FLORES"},
                       {"NR_CPF", 52998224725.0},
                       {"DT_ADMIS", QDate(2019, 5, 10)},
                       {"DT_AFAST", QDate(2023, 7, 14)}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        values[it.key()] = it.value();
    return row("CADFUN", values);
}

termination::Record branch(const QVariantMap &changes)
{
    QVariantMap values{{"CODIGO", "001"}, {"CGC", "11444777000161"}, {"NOME", "EMPRESA DE TESTE LTDA"}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        values[it.key()] = it.value();
    return row("FILIAL", values);
}

termination::CaseInputs inputs()
{
    termination::CaseInputs in;
    in.setText("i_TPCausaAfastamento", termination::causeItems().at(0));
    in.setText("i_DTAvisoPrevio", "14/06/2023");
    return in;
}

trct::TrctEntry entry(const char *payItem, const char *line, const char *value, const char *quantity)
{
    trct::TrctEntry e;
    e.year = "2023";
    e.month = "07";
    e.code = QString::fromLatin1(line);
    e.value = *core::Money::parse(QString::fromLatin1(value));
    e.payItem = QString::fromLatin1(payItem);
    e.description = QStringLiteral("RUBRICA ") + e.payItem;
    e.quantity = *core::Money::parse(QString::fromLatin1(quantity));
    return e;
}

}  // namespace eventcase
