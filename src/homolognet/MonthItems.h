#pragma once

#include "core/Money.h"

#include <QString>
#include <QVector>

#include <functional>
#include <span>

namespace payroll {
class Dataset;
class Query;
}  // namespace payroll

namespace homolognet {

// One row of the month query QDadosSalarios, with the columns the file
// carries. Flags as stored: "S"/"N" and "1"/"0".
struct MonthItem {
    QString code;               // HOMOLOGNET
    core::Money value;          // VALOR
    QString rubricaValor;       // Rubrica_Valor
    QString rubricaPercentual;  // Rubrica_Percentual
    QString rubricaQtd;         // Rubrica_Qtd
    QString rubricaOficial;     // Rubrica_Oficial
    QString rubricaDesconto;    // Rubrica_Desconto
    QString rubricaDesc;        // Rubrica_Desc
    QString incFgts;            // NaoOfic_IncFGTS
    QString incInss;            // NaoOfic_IncINSS
    QString incIrrf;            // NaoOfic_IncIRRF
    QString intFerias;          // NaoOfic_IntFERIAS
    QString int13;              // NaoOfic_Int13
    QString intAvisoPrevio;     // NaoOfic_IntAVISOPREV
    bool operator==(const MonthItem &) const = default;
};

// Where each text of an item comes from: the month query's column, and the
// field of TabRubricas it shows (the code: HOMOLOGNET, joined to Codigo).
struct MonthItemText {
    QString MonthItem::*member;
    const char *queryField;
    const char *codeField;
};
std::span<const MonthItemText> monthItemTexts();

// Reruns the month query for the month MesAno (MMYYYY) and gives its rows in
// the query's order. Failures of the engine propagate (payroll::DatabaseError).
using MonthQuery = std::function<QVector<MonthItem>(const QString &mesAno)>;

// The rows of an open month query, first to last; the cursor ends on the
// last row read.
QVector<MonthItem> monthItemsOf(payroll::Dataset &QDadosSalarios);

// The month query of an employee of the company folder, as the writer runs
// it: each call reopens `QDadosSalarios` on that month's entries and reads
// its rows, so a grid showing QDadosSalarios shows the last month read.
// `QDadosSalarios` must outlive the returned function.
MonthQuery monthQueryOf(payroll::Query &QDadosSalarios, const QString &companyFolder, const QString &employeeCode);

}  // namespace homolognet
