/*
 * Builds MonthItem values from the rows of a month query, driven by one table that ties each text
 * member to its column. The columns are looked up once per call and the rows then read by field
 * place, with the cursor moved along. A wrapper first reopens the caller's query on the month
 * asked for, so opening and reading happen in one call.
 */
#include "homolognet/MonthItems.h"

#include "payroll/Dataset.h"
#include "termination/CaseQueries.h"

#include <array>
#include <iterator>

namespace homolognet {

namespace {

// MonthItemsInPlace.cpp walks this table too, so a text member without a row here stays empty both
// ways. The amount is no text and is read apart.
constexpr MonthItemText kTexts[] = {
    {&MonthItem::code, "HOMOLOGNET", "Codigo"},
    {&MonthItem::rubricaValor, "Rubrica_Valor", "Valor"},
    {&MonthItem::rubricaPercentual, "Rubrica_Percentual", "Percentual"},
    {&MonthItem::rubricaQtd, "Rubrica_Qtd", "Quantidade"},
    {&MonthItem::rubricaOficial, "Rubrica_Oficial", "Oficial"},
    {&MonthItem::rubricaDesconto, "Rubrica_Desconto", "Desconto"},
    {&MonthItem::rubricaDesc, "Rubrica_Desc", "Desc"},
    {&MonthItem::incFgts, "NaoOfic_IncFGTS", "NaoOfic_IncFGTS"},
    {&MonthItem::incInss, "NaoOfic_IncINSS", "NaoOfic_IncINSS"},
    {&MonthItem::incIrrf, "NaoOfic_IncIRRF", "NaoOfic_IncIRRF"},
    {&MonthItem::intFerias, "NaoOfic_IntFERIAS", "NaoOfic_IntFERIAS"},
    {&MonthItem::int13, "NaoOfic_Int13", "NaoOfic_Int13"},
    {&MonthItem::intAvisoPrevio, "NaoOfic_IntAVISOPREV", "NaoOfic_IntAVISOPREV"},
};

}  // namespace

std::span<const MonthItemText> monthItemTexts()
{
    return kTexts;
}

QVector<MonthItem> monthItemsOf(payroll::Dataset &q)
{
    // Each field is found once, then read by its place row after row.
    std::array<int, std::size(kTexts)> places{};
    for (std::size_t i = 0; i < places.size(); ++i)
        places[i] = q.requiredField(QLatin1String(kTexts[i].queryField));
    QVector<MonthItem> items;
    items.reserve(q.rowCount());
    for (int row = 0; row < q.rowCount(); ++row) {
        q.setRecNo(row);
        MonthItem item;
        item.value = q.money(QStringLiteral("VALOR"));
        for (std::size_t i = 0; i < places.size(); ++i)
            item.*kTexts[i].member = q.textAt(places[i]);
        items.append(item);
    }
    return items;
}

MonthQuery monthQueryOf(payroll::Query &QDadosSalarios, const QString &companyFolder, const QString &employeeCode)
{
    // Folder and employee code are captured as copies, so the caller's strings may go; only the
    // query is held by reference.
    return [&QDadosSalarios, companyFolder, employeeCode](const QString &mesAno) {
        termination::openMonthEntries(QDadosSalarios, companyFolder, employeeCode, mesAno);
        return monthItemsOf(QDadosSalarios);
    };
}

}  // namespace homolognet
