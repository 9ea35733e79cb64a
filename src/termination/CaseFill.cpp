/*
 * Builds the rows of a termination case's tables from an employee record and the pay entries that
 * queries return. The fills share one pattern: empty the table, read, then insert each new row
 * before the current one, so the reading order decides the row order. Where a year, month or
 * discount code must appear once, locate looks for its row first and insert runs only when there
 * is none. Two fills catch read failures, hand them to the reporter and still add the rows that
 * need only the employee record; the other two let exceptions through to their caller.
 */
#include "CaseFill.h"

#include "CaseQueries.h"
#include "PayMonths.h"

#include "payroll/Database.h"

#include <algorithm>
#include <exception>

namespace termination {

namespace {

std::unique_ptr<payroll::Query> run(const QString &folder, const SqlText &sql)
{
    return payroll::openQuery(folder, sql.lines, sql.params);
}

// Runs before a fill adds its first row, so rows of a previously loaded employee do not mix with
// the new ones and the row limits count from zero.
void restart(core::MemTable &table)
{
    table.close();
    table.open();
}

// The fixed text the operator knows, then why the engine failed.
QString withReason(const char *message, const std::exception &e)
{
    return QString::fromUtf8(message) + QLatin1Char('\n') + QString::fromUtf8(e.what());
}

}  // namespace

// Rows come in three steps: the periods read, the one flagged by FLAG_FERVC and the one flagged by
// FLAG_FERPR. The last step takes its start from the row that is current by then, so the order of
// the steps is part of the result.
void fillFerias(core::MemTable &JVFerias, const Record &employee, const QString &folder, const ErrorReporter &report)
{
    restart(JVFerias);
    try {
        auto entries = run(folder, feriasSql(employee.text(QStringLiteral("CODFUN"))));
        // Added one after another before the current row: newest period first.
        for (entries->first(); !entries->eof(); entries->next()) {
            JVFerias.insert();
            JVFerias.setValue(QStringLiteral("DataInicioPerAquis"), entries->date(QStringLiteral("DT_INIFERI")));
            JVFerias.setValue(QStringLiteral("DataFinalPerAquis"), entries->date(QStringLiteral("DT_FINFERI")));
            JVFerias.post();
        }
    } catch (const std::exception &e) {
        // Also reached when the query itself fails, with no row begun. Periods already posted
        // stay, and the two steps below still run.
        JVFerias.cancel();  // a half-read period is not kept
        report(withReason(kFeriasError, e));
    }

    if (employee.text(QStringLiteral("FLAG_FERVC")) == QLatin1String("S")) {
        JVFerias.insert();
        JVFerias.setValue(QStringLiteral("DataInicioPerAquis"), employee.date(QStringLiteral("DT_INIFERI")));
        JVFerias.setValue(QStringLiteral("DataFinalPerAquis"), employee.date(QStringLiteral("DT_FINFERI")));
        JVFerias.post();
    }
    if (employee.text(QStringLiteral("FLAG_FERPR")) == QLatin1String("S")) {
        // Must be read before insert(), which makes a new row current. With rows present the
        // period starts the day after the current row ends: an end of 09/03/2023 gives 10/03/2023.
        const QDate start = JVFerias.isEmpty() ? employee.date(QStringLiteral("DT_ADMIS"))
                                               : JVFerias.date(QStringLiteral("DataFinalPerAquis")).addDays(1);
        JVFerias.insert();
        JVFerias.setValue(QStringLiteral("DataInicioPerAquis"), start);
        JVFerias.setValue(QStringLiteral("DataFinalPerAquis"), employee.date(QStringLiteral("DT_AFAST")));
        JVFerias.post();
    }
}

int proportionalMonths(const QString &admission, const QString &termination)
{
    const int terminationMonth = monthOf(termination).toInt();
    const int terminationDayCut = dayOf(termination) < 15 ? 1 : 0;
    // With an earlier admission year the count starts in January: a termination on 10/03 gives 3 -
    // 1 = 2, one on 15/03 gives 3. The lowest result for a valid date is 1 - 1 = 0, so this branch
    // needs no max().
    if (yearOf(admission) != yearOf(termination))
        return terminationMonth - terminationDayCut;
    const int admissionDayCut = dayOf(admission) < 15 ? 1 : 0;
    // Admitted and dismissed in the same fortnight: no month, never a
    // negative one (10/09 to 12/09 would count -1).
    return std::max(0, terminationMonth - monthOf(admission).toInt() + 1 - terminationDayCut - admissionDayCut);
}

core::Money proportionalThirteenth(core::Money salary, int months)
{
    // salary / 12 * months, exact, then once to the nearest 1/10000 (halves
    // to even, as the currency conversion of the old engine rounded).
    const std::int64_t numerator = salary.units() * months;
    // Multiplying before dividing leaves a single rounding. For 1000.00 and 7 months: 10,000,000
    // units x 7 = 70,000,000, and / 12 = 5,833,333 with remainder 4, which is 583.3333.
    std::int64_t quotient = numerator / 12;
    const std::int64_t remainder = numerator % 12;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    // Integer division drops the fraction toward zero, so the correction has to move away from
    // zero, by the sign. Twice the remainder equal to 12 is a tie and moves only an odd quotient:
    // 6 / 12 stays 0, 18 / 12 goes from 1 to 2, and -18 / 12 from -1 to -2.
    const int sign = numerator < 0 ? -1 : 1;
    if (twice > 12 || (twice == 12 && (quotient % 2) != 0))
        quotient += sign;
    return core::Money::fromUnits(quotient);
}

void fillDecimosTerceiros(core::MemTable &Jv13SalariosPagos, const Record &employee, const QString &folder,
                          const ErrorReporter &report)
{
    restart(Jv13SalariosPagos);
    const QString termination = employee.text(QStringLiteral("DT_AFAST"));
    const QString terminationYear = yearOf(termination);
    try {
        auto entries = run(folder, decimosTerceirosSql(employee.text(QStringLiteral("CODFUN")), terminationYear));
        // Newest first, each new year before the one added last: oldest year first.
        for (int row = entries->rowCount() - 1; row >= 0; --row) {
            entries->setRecNo(row);
            const QString year = entries->text(QStringLiteral("OCORRANO"));
            if (!Jv13SalariosPagos.locate(QStringLiteral("Ano"), year)) {
                // Tested only for a year that has no row yet, so further entries of the fifth year
                // are still added. Stopping at a sixth year relies on the query returning its rows
                // in year order.
                if (Jv13SalariosPagos.rowCount() >= 5)
                    break;
                Jv13SalariosPagos.insert();
            }
            Jv13SalariosPagos.setValue(QStringLiteral("Ano"), year);
            Jv13SalariosPagos.setValue(QStringLiteral("13salarioPago"), false);
            // Adds to what the row already holds: entries of 500.00 and 700.00 in one year end as
            // 1200.00. This needs ValorPago of a new row to read as zero.
            Jv13SalariosPagos.setValue(QStringLiteral("ValorPago"),
                                       QVariant::fromValue(Jv13SalariosPagos.money(QStringLiteral("ValorPago"))
                                                           + entries->money(QStringLiteral("VALOR"))));
            Jv13SalariosPagos.post();
        }
    } catch (const std::exception &e) {
        Jv13SalariosPagos.cancel();
        report(withReason(kDecimoTerceiroError, e));
    }

    // Also runs after a read failure. The check keeps the termination year to one row if the
    // entries already brought it.
    if (!Jv13SalariosPagos.locate(QStringLiteral("Ano"), terminationYear)) {
        const int months = proportionalMonths(employee.text(QStringLiteral("DT_ADMIS")), termination);
        Jv13SalariosPagos.insert();
        Jv13SalariosPagos.setValue(QStringLiteral("Ano"), terminationYear);
        Jv13SalariosPagos.setValue(QStringLiteral("13salarioPago"), false);
        Jv13SalariosPagos.setValue(
            QStringLiteral("ValorPago"),
            QVariant::fromValue(proportionalThirteenth(employee.money(QStringLiteral("VLR_SALAR")), months)));
        Jv13SalariosPagos.post();
    }
}

// Only the exact text "1" gives "2"; other texts, the empty one included, give "1".
QString tipoSalarioFor(const QString &tipoPag)
{
    return tipoPag == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
}

void fillMonths(core::MemTable &JvDadosFinaceiros, const Record &employee, const QString &folder)
{
    restart(JvDadosFinaceiros);
    const QVector<PayMonth> months = officialPayMonths(folder, employee.text(QStringLiteral("CODFUN")));
    const QString tipoSalario = tipoSalarioFor(employee.text(QStringLiteral("TIPO_PAG")));
    // Walks from the back of the list so that the newest months take the 24 places. A repeated
    // month takes no place, and the 25th distinct one ends the loop.
    for (auto month = months.crbegin(); month != months.crend(); ++month) {
        // The year is part of the key, so the same month of two years gets two rows: "03" and
        // "2024" join to "032024".
        const QString mesAno = month->month + month->year;
        if (!JvDadosFinaceiros.locate(QStringLiteral("MesAno"), mesAno)) {
            if (JvDadosFinaceiros.rowCount() >= 24)
                break;
            JvDadosFinaceiros.insert();
            JvDadosFinaceiros.setValue(QStringLiteral("MesAno"), mesAno);
            JvDadosFinaceiros.setValue(QStringLiteral("FormacaoSalario"), QStringLiteral("1"));
            JvDadosFinaceiros.setValue(QStringLiteral("TipoSalario"), tipoSalario);
            JvDadosFinaceiros.post();
        }
    }
}

void fillOutrosDescontos(core::MemTable &JvOutrosDescontos, const Record &employee, const QString &folder)
{
    restart(JvOutrosDescontos);
    const QString termination = employee.text(QStringLiteral("DT_AFAST"));
    auto entries = run(
        folder, outrosDescontosSql(employee.text(QStringLiteral("CODFUN")), yearOf(termination), monthOf(termination)));
    for (entries->first(); !entries->eof(); entries->next()) {
        const QString code = entries->text(QStringLiteral("HOMOLOGNET"));
        if (!JvOutrosDescontos.locate(QStringLiteral("CodDescontoOutros"), code))
            JvOutrosDescontos.insert();
        JvOutrosDescontos.setValue(QStringLiteral("CodDescontoOutros"), code);
        // Only the value accumulates: 50.00 and 30.00 under one code give 80.00. The indicator and
        // Rubrica are rewritten by each entry, so the last one read decides them.
        JvOutrosDescontos.setValue(QStringLiteral("ValorDescontoOutros"),
                                   QVariant::fromValue(JvOutrosDescontos.money(QStringLiteral("ValorDescontoOutros"))
                                                       + entries->money(QStringLiteral("VALOR"))));
        // The flags are joined in the fixed order FGTS, INSS, IRRF; position alone tells them
        // apart.
        JvOutrosDescontos.setValue(QStringLiteral("IndicadorIncideTrib"),
                                   entries->text(QStringLiteral("NaoOfic_IncFGTS"))
                                       + entries->text(QStringLiteral("NaoOfic_IncINSS"))
                                       + entries->text(QStringLiteral("NaoOfic_IncIRRF")));
        JvOutrosDescontos.setValue(QStringLiteral("Rubrica"), entries->text(QStringLiteral("Rubrica_Desc")));
        JvOutrosDescontos.post();
    }
}

}  // namespace termination
