#include "homolognet/MonthItems.h"

#include "payroll/Dataset.h"
#include "termination/CaseQueries.h"

#include <array>
#include <iterator>

namespace homolognet {

namespace {

// The text members of an item and the query's fields they come from.
struct TextField {
    QString MonthItem::*member;
    const char *name;
};
constexpr TextField kTextFields[] = {
    {&MonthItem::code, "HOMOLOGNET"},
    {&MonthItem::rubricaValor, "Rubrica_Valor"},
    {&MonthItem::rubricaPercentual, "Rubrica_Percentual"},
    {&MonthItem::rubricaQtd, "Rubrica_Qtd"},
    {&MonthItem::rubricaOficial, "Rubrica_Oficial"},
    {&MonthItem::rubricaDesconto, "Rubrica_Desconto"},
    {&MonthItem::rubricaDesc, "Rubrica_Desc"},
    {&MonthItem::incFgts, "NaoOfic_IncFGTS"},
    {&MonthItem::incInss, "NaoOfic_IncINSS"},
    {&MonthItem::incIrrf, "NaoOfic_IncIRRF"},
    {&MonthItem::intFerias, "NaoOfic_IntFERIAS"},
    {&MonthItem::int13, "NaoOfic_Int13"},
    {&MonthItem::intAvisoPrevio, "NaoOfic_IntAVISOPREV"},
};

}  // namespace

QVector<MonthItem> monthItemsOf(payroll::Dataset &q)
{
    // Each field is found once, then read by its place row after row.
    std::array<int, std::size(kTextFields)> places{};
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = q.requiredField(QLatin1String(kTextFields[i].name));
    QVector<MonthItem> items;
    items.reserve(q.rowCount());
    for (int row = 0; row < q.rowCount(); ++row) {
        q.setRecNo(row);
        MonthItem item;
        item.value = q.money(QStringLiteral("VALOR"));
        for (std::size_t i = 0; i < places.size(); ++i)
            item.*kTextFields[i].member = q.textAt(places[i]);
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
