#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace payroll {
class Query;
}

namespace termination {

// SQL of the case queries: the lines as the payroll engine runs them, with
// '?' where a value goes, and the values in order.
struct SqlText {
    QStringList lines;
    QVariantList params;
};

// Termination year and month: characters 7-10 and 4-5 of the dd/mm/yyyy text.
QString yearOf(const QString &dateText);
QString monthOf(const QString &dateText);
int dayOf(const QString &dateText);  // characters 1-2 as an integer (0 when not digits)

SqlText feriasSql(const QString &employeeCode);                                 // holiday entries
SqlText decimosTerceirosSql(const QString &employeeCode, const QString &year);  // 13th entries, other years
SqlText monthsSql(const QString &employeeCode);                                 // months of pay history
SqlText officialPayItemsSql();  // the payroll codes of official non-discount items (HCODIGO)
SqlText outrosDescontosSql(const QString &employeeCode, const QString &year, const QString &month);
// QDadosSalarios: the entries of one month; `mesAno` is MMYYYY (a row's MesAno).
SqlText monthEntriesSql(const QString &employeeCode, const QString &mesAno);

// "Ver Dados": closes QDadosSalarios, points it at the company folder and
// opens it with the entries of the month `mesAno` (MMYYYY) of the employee.
// Throws payroll::DatabaseError with the engine's message.
void openMonthEntries(payroll::Query &QDadosSalarios, const QString &companyFolder, const QString &employeeCode,
                      const QString &mesAno);

}  // namespace termination
