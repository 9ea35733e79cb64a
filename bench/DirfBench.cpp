// The DIRF of one base year for every employee of a large base: the
// employee list, the collection and the file, cold (the first use of the
// tables in the process) and warm (a second run), beside the cold first
// query of bench_payroll (an employee's holiday query), measured in a
// child process on the same base in the same run. Targets: cold no more
// than twice that query, warm under half of it. Prints both ratios and the
// peak memory.
//
//   bench_dirf [--base DIR] [--year YYYY] [--caixa]
//
// Without --base a base of 1000 employees and 5 years is generated in a
// temporary folder with quiravo-demogen.

#include "BenchClock.h"

#include "dirf/Collection.h"
#include "dirf/DirfBase.h"
#include "dirf/DirfFile.h"
#include "dirf/EmployeeSelection.h"
#include "dirf/ValuesTable.h"

#include "payroll/Database.h"
#include "shell/BaseSelection.h"
#include "shell/EmployeeList.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace {

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Outcome {
    int employees = 0;
    int rows = 0;
    int beneficiaries = 0;
    QString problem;
};

// What "Obter dados" and "Gerar Arquivo" do for every employee of the year.
Outcome declare(const QString &base, int year, bool caixa, const QString &outFile)
{
    Outcome outcome;
    payroll::Query QFilial;
    payroll::Query QFunc;
    shell::pointAtBase(QFunc, QFilial, base, QString());
    shell::AbrirQueryFuncionario(QFunc, QString(), QString(), QStringLiteral("NR_CPF"));
    const auto list = dirf::newEmployeeList();
    dirf::fillEmployeeList(QFunc, year, *list);
    const auto table = dirf::newValuesTable();
    const dirf::Branch branch = dirf::branchOf(QFilial);
    dirf::CollectionProgress quiet;
    const core::Outcome<dirf::CollectionResult> collecting = dirf::collect(
        {base, dirf::branchNumber(branch), year, QString(), {caixa, true}}, *list, *table, quiet);
    if (collecting.refused()) {
        outcome.problem = collecting.refusal();
        return outcome;
    }
    const dirf::CollectionResult &collected = collecting.value();

    payroll::Query QResponsavel;
    dirf::openResponsibles(QResponsavel, base);
    dirf::DeclarationSource source;
    source.inputs.eAnoBase = QString::number(year);
    source.inputs.eAnoReferencia = QString::number(year + 1);
    source.inputs.DblResponsavel = QResponsavel.text(QStringLiteral("Nome"));
    source.inputs.eCpfDeclarante = QStringLiteral("11144477735");
    source.inputs.CbxNaturezaDeclarante = dirf::naturezaItems().first();
    source.inputs.eTetoMinimo.clear();
    source.responsible = dirf::chooseResponsible(QResponsavel, source.inputs.DblResponsavel);
    source.branch = branch;
    source.JvFuncionarios = list.get();
    source.TmpValoresExportar = table.get();
    source.somaTotalPSE = collected.somaTotalPSE;
    const core::Outcome<dirf::DirfWriting> file = dirf::generateDirf(source, outFile);
    outcome.employees = collected.employees;
    outcome.rows = table->rowCount();
    if (!file.refused() && file->written())
        outcome.beneficiaries = file->beneficiaries;
    else
        outcome.problem = file.told().join(QLatin1Char('\n'));
    return outcome;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains("--reference"))
        return bench::runReference(bench::option(args, "--reference"));

    QTemporaryDir scratch;
    const QString base = bench::largeBase(args, scratch, QUIRAVO_DEMOGEN);
    if (base.isEmpty())
        return 1;
    const int year = bench::option(args, "--year", "2024").toInt();
    const bool caixa = args.contains("--caixa");

    const double first = bench::referenceMillis(app.applicationFilePath(), base);
    if (first <= 0)
        return 1;

    const QString outFile = scratch.filePath("dirf.txt");
    Outcome cold, warm;
    try {
        const double coldMs = bench::millis([&] { cold = declare(base, year, caixa, outFile); });
        const double warmMs = bench::millis([&] { warm = declare(base, year, caixa, outFile); });
        if (!cold.problem.isEmpty() || !warm.problem.isEmpty()) {
            std::fprintf(stderr, "a DIRF não foi gravada: %s\n", qPrintable(cold.problem + warm.problem));
            return 1;
        }
        const double peakMb = double(peakRssKb()) / 1024;
        std::printf("DIRF %d%s: %d funcionários, %d linhas de valores, %d beneficiários\n", year,
                    caixa ? " (regime de caixa)" : "", cold.employees, cold.rows, cold.beneficiaries);
        std::printf("primeira consulta de bench_payroll (fria, outro processo): %10.1f ms\n", first);
        std::printf("DIRF fria (primeiro uso das tabelas):  %10.1f ms  fria/consulta = %.2f; meta <= 2\n", coldMs,
                    coldMs / first);
        std::printf("DIRF quente (segunda vez):             %10.1f ms  quente/consulta = %.2f; meta < 0,5\n", warmMs,
                    warmMs / first);
        std::printf("memória: pico do processo %.1f MB\n", peakMb);
        const bool met = coldMs <= 2 * first && warmMs < 0.5 * first;
        std::printf("%s\n", met ? "metas atingidas" : "META NÃO ATINGIDA");
        return met ? 0 : 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
