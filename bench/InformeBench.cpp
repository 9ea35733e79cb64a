// The income statements of one base year for every employee of a large
// base, as quiravo-cli informe makes them (collection, pages, one PDF per
// person), against the DIRF collection of the same year, both measured in
// this run on tables already in use (a first collection warms them).
// Target: statements no slower than twice the collection plus 15 ms per
// statement. Prints the figures and the ratio, in wall time (the target)
// and in the process's processor time (which other work on a shared machine
// does not inflate; the wall time also waits for each file to reach the
// disk).
//
//   bench_informe [--base DIR] [--year YYYY] [--competencia]
//
// Without --base a base of 1000 employees and 5 years is generated in a
// temporary folder with quiravo-demogen.

#include "BenchClock.h"

#include "dirf/Collection.h"
#include "dirf/DirfBase.h"
#include "dirf/EmployeeSelection.h"
#include "dirf/IncomeStatement.h"
#include "dirf/StatementFiles.h"
#include "dirf/ValuesTable.h"

#include "payroll/Dataset.h"
#include "shell/BaseSelection.h"
#include "shell/EmployeeList.h"

#include <QDate>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <stdexcept>

#include <cstdio>
#include <ctime>

namespace {

// "Obter dados" for every employee of the year.
int collectYear(const QString &base, int year, bool cash)
{
    payroll::Query QFilial, QFunc;
    shell::pointAtBase(QFunc, QFilial, base, QString());
    shell::AbrirQueryFuncionario(QFunc, QString(), QString(), QStringLiteral("NR_CPF"));
    const auto list = dirf::newEmployeeList();
    dirf::fillEmployeeList(QFunc, year, *list);
    const auto table = dirf::newValuesTable();
    dirf::CollectionProgress quiet;
    const core::Outcome<dirf::CollectionResult> collected = dirf::collect(
        {base, dirf::branchNumber(dirf::branchOf(QFilial)), year, QString(), {cash, true}}, *list, *table, quiet);
    if (collected.refused())
        throw std::runtime_error(collected.refusal().toStdString());
    return collected->employees;
}

// Processor time of the process, ms.
double cpuMillis()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

struct Written {
    int statements = 0;
    QString problem;
};

// quiravo-cli informe: the statements and one PDF per person in `folder`.
Written writeStatements(const QString &base, int year, bool cash, const QString &folder)
{
    payroll::Query QFilial, QFunc;
    shell::pointAtBase(QFunc, QFilial, base, QString());
    dirf::StatementInputs in;
    in.anoBase = year;
    in.basis = cash ? dirf::StatementBasis::Cash : dirf::StatementBasis::Competence;
    in.payer = dirf::branchOf(QFilial);
    in.data = QDate::currentDate();
    const core::Outcome<dirf::StatementRun> made = dirf::statementsOfBase(QFunc, base, in, QString());
    Written written;
    if (made.refused()) {
        written.problem = made.refusal();
        return written;
    }
    const dirf::StatementRun &run = made.value();
    for (const dirf::StatementFile &file : dirf::planStatementFiles(run.set.statements, folder, false)) {
        written.problem = dirf::writeStatementFile(file, run.set.statements);
        if (!written.problem.isEmpty())
            return written;
    }
    written.statements = int(run.set.statements.size());
    return written;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir scratch;
    const QString base = bench::largeBase(args, scratch, QUIRAVO_DEMOGEN);
    if (base.isEmpty())
        return 1;
    const int year = bench::option(args, "--year", "2024").toInt();
    const bool cash = !args.contains("--competencia");
    const QString folder = scratch.filePath("informes");
    QDir().mkpath(folder);

    try {
        collectYear(base, year, cash);  // the tables in use, as after the window's first collection
        int employees = 0;
        Written written;
        const double cpu0 = cpuMillis();
        const double collectMs = bench::millis([&] { employees = collectYear(base, year, cash); });
        const double cpu1 = cpuMillis();
        const double statementsMs = bench::millis([&] { written = writeStatements(base, year, cash, folder); });
        const double cpu2 = cpuMillis();
        if (!written.problem.isEmpty()) {
            std::fprintf(stderr, "os informes não foram gravados: %s\n", qPrintable(written.problem));
            return 1;
        }
        const double target = 2 * collectMs + 15.0 * written.statements;
        std::printf("Informes %d (%s): %d funcionários na coleta, %d informes em PDF\n", year,
                    cash ? "regime de caixa" : "regime de competência", employees, written.statements);
        std::printf("coleta da DIRF:                    %10.1f ms\n", collectMs);
        std::printf("informes (coleta, páginas, PDFs):  %10.1f ms  %.2f ms por informe\n", statementsMs,
                    written.statements ? statementsMs / written.statements : 0.0);
        std::printf("meta: <= 2 x coleta + 15 ms por informe = %.1f ms; informes/meta = %.2f\n", target,
                    statementsMs / target);
        const double cpuTarget = 2 * (cpu1 - cpu0) + 15.0 * written.statements;
        std::printf("tempo de processador: coleta %.1f ms, informes %.1f ms; informes/meta = %.2f\n", cpu1 - cpu0,
                    cpu2 - cpu1, (cpu2 - cpu1) / cpuTarget);
        const bool met = statementsMs <= target;
        std::printf("%s\n", met ? "meta atingida" : "META NÃO ATINGIDA");
        return met ? 0 : 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
