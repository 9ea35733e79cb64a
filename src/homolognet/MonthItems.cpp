#include "homolognet/MonthItems.h"

#include "payroll/Dataset.h"
#include "termination/CaseQueries.h"

namespace homolognet {

QVector<MonthItem> monthItemsOf(payroll::Dataset &q)
{
    const auto field = [&q](const char *name) { return q.requiredField(QLatin1String(name)); };
    const int code = field("HOMOLOGNET");
    const int rubricaValor = field("Rubrica_Valor");
    const int rubricaPercentual = field("Rubrica_Percentual");
    const int rubricaQtd = field("Rubrica_Qtd");
    const int rubricaOficial = field("Rubrica_Oficial");
    const int rubricaDesconto = field("Rubrica_Desconto");
    const int rubricaDesc = field("Rubrica_Desc");
    const int incFgts = field("NaoOfic_IncFGTS");
    const int incInss = field("NaoOfic_IncINSS");
    const int incIrrf = field("NaoOfic_IncIRRF");
    const int intFerias = field("NaoOfic_IntFERIAS");
    const int int13 = field("NaoOfic_Int13");
    const int intAvisoPrevio = field("NaoOfic_IntAVISOPREV");
    QVector<MonthItem> items;
    items.reserve(q.rowCount());
    for (int row = 0; row < q.rowCount(); ++row) {
        q.setRecNo(row);
        MonthItem item;
        item.code = q.textAt(code);
        item.value = q.money(QStringLiteral("VALOR"));
        item.rubricaValor = q.textAt(rubricaValor);
        item.rubricaPercentual = q.textAt(rubricaPercentual);
        item.rubricaQtd = q.textAt(rubricaQtd);
        item.rubricaOficial = q.textAt(rubricaOficial);
        item.rubricaDesconto = q.textAt(rubricaDesconto);
        item.rubricaDesc = q.textAt(rubricaDesc);
        item.incFgts = q.textAt(incFgts);
        item.incInss = q.textAt(incInss);
        item.incIrrf = q.textAt(incIrrf);
        item.intFerias = q.textAt(intFerias);
        item.int13 = q.textAt(int13);
        item.intAvisoPrevio = q.textAt(intAvisoPrevio);
        items.append(item);
    }
    return items;
}

MonthQuery monthQueryOf(payroll::Query &QDadosSalarios, const QString &companyFolder, const QString &employeeCode)
{
    return [&QDadosSalarios, companyFolder, employeeCode](const QString &mesAno) {
        termination::openMonthEntries(QDadosSalarios, companyFolder, employeeCode, mesAno);
        return monthItemsOf(QDadosSalarios);
    };
}

}  // namespace homolognet
