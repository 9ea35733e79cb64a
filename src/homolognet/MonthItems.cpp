#include "homolognet/MonthItems.h"

#include "payroll/Dataset.h"
#include "termination/CaseQueries.h"

namespace homolognet {

QVector<MonthItem> monthItemsOf(payroll::Dataset &q)
{
    QVector<MonthItem> items;
    items.reserve(q.rowCount());
    for (int row = 0; row < q.rowCount(); ++row) {
        q.setRecNo(row);
        MonthItem item;
        item.code = q.text(QStringLiteral("HOMOLOGNET"));
        item.value = q.money(QStringLiteral("VALOR"));
        item.rubricaValor = q.text(QStringLiteral("Rubrica_Valor"));
        item.rubricaPercentual = q.text(QStringLiteral("Rubrica_Percentual"));
        item.rubricaQtd = q.text(QStringLiteral("Rubrica_Qtd"));
        item.rubricaOficial = q.text(QStringLiteral("Rubrica_Oficial"));
        item.rubricaDesconto = q.text(QStringLiteral("Rubrica_Desconto"));
        item.rubricaDesc = q.text(QStringLiteral("Rubrica_Desc"));
        item.incFgts = q.text(QStringLiteral("NaoOfic_IncFGTS"));
        item.incInss = q.text(QStringLiteral("NaoOfic_IncINSS"));
        item.incIrrf = q.text(QStringLiteral("NaoOfic_IncIRRF"));
        item.intFerias = q.text(QStringLiteral("NaoOfic_IntFERIAS"));
        item.int13 = q.text(QStringLiteral("NaoOfic_Int13"));
        item.intAvisoPrevio = q.text(QStringLiteral("NaoOfic_IntAVISOPREV"));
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
