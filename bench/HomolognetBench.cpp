// Loading a termination case and writing its Homolognet file, for one
// employee of a large base that is already open. Targets: loading and
// writing under 100 ms, and no more than three times the loading alone.
//
//   bench_homolognet [--base DIR] [--employee CODFUN] [benchmark options]
//
// Without --base a base of 1000 employees and 5 years is generated in a
// temporary folder with quiravo-demogen.

#include "homolognet/DocumentWriter.h"
#include "homolognet/GenerateFile.h"
#include "homolognet/Progress.h"

#include "core/Locale.h"
#include "shell/BaseSelection.h"
#include "shell/EmployeeList.h"
#include "termination/CaseQueries.h"
#include "termination/CaseTables.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

namespace {

struct OpenBase {
    QString folder;
    QString employeeCode;
    payroll::Query QFilial;
    payroll::Query QFunc;
    QString outFile;
};

OpenBase *theBase = nullptr;

struct LoadedCase {
    termination::CaseInputs inputs;
    termination::CaseTables tables;
    termination::LoadedCase loaded;
};

std::unique_ptr<LoadedCase> loadCase(OpenBase &base)
{
    auto c = std::make_unique<LoadedCase>();
    const termination::CaseSource source{termination::Record::current(base.QFunc, "CADFUN"),
                                         termination::Record::current(base.QFilial, "Filial"), base.folder,
                                         QCoreApplication::applicationDirPath()};
    const core::Outcome<core::Done> outcome = termination::loadCase(source, c->inputs, c->tables, c->loaded);
    for (const QString &text : outcome.told())
        std::fprintf(stderr, "%s\n", qPrintable(text));
    if (outcome.refused())
        throw std::runtime_error("o caso não carregou");
    return c;
}

// The large base leaves some fields and inputs empty: fill what the writer
// cannot do without.
void prepareForWriting(LoadedCase &c)
{
    c.inputs.setChecked("ChkNaoQueroValidarOArquivo", true);
    if (c.loaded.shown.value("DbeDataNascFuncionario").isEmpty())
        c.loaded.shown["DbeDataNascFuncionario"] = "02/01/1990";
    core::MemTable &ferias = c.tables.JVFerias;
    for (int row = 0; row < ferias.rowCount(); ++row) {
        for (const char *field : {"DataInicioPerAquis", "DataFinalPerAquis"}) {
            if (ferias.valueAt(row, field).isNull())
                ferias.setValueAt(row, ferias.fieldIndex(field), QDate(2020, 1, 1));
        }
    }
}

void writeFile(OpenBase &base, LoadedCase &c)
{
    prepareForWriting(c);
    payroll::Query QDadosSalarios;
    homolognet::HomolognetCase homolognetCase{c.inputs, c.tables, c.loaded.branch, c.loaded.shown,
                                              homolognet::monthQueryOf(QDadosSalarios, base.folder, base.employeeCode)};
    homolognet::GenerationHooks hooks;
    hooks.confirm = [](const QString &) { return true; };
    homolognet::Progress quiet;
    const auto outcome = homolognet::generateFile(homolognetCase, base.outFile, quiet, hooks);
    if (outcome.refused() || !outcome->written())
        throw std::runtime_error(
            ("o arquivo não foi gravado: " + outcome.told().join(QLatin1Char('\n'))).toStdString());
}

void BM_LoadCase(benchmark::State &state)
{
    for (auto _ : state) {
        auto c = loadCase(*theBase);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_LoadCase)->Unit(benchmark::kMillisecond);

void BM_LoadCaseAndWriteFile(benchmark::State &state)
{
    for (auto _ : state) {
        auto c = loadCase(*theBase);
        writeFile(*theBase, *c);
    }
}
BENCHMARK(BM_LoadCaseAndWriteFile)->Unit(benchmark::kMillisecond);

// One rerun of the month query, as the writer does for every month.
void BM_MonthQuery(benchmark::State &state)
{
    payroll::Query QDadosSalarios;
    for (auto _ : state) {
        termination::openMonthEntries(QDadosSalarios, theBase->folder, theBase->employeeCode, "062024");
        benchmark::DoNotOptimize(homolognet::monthItemsOf(QDadosSalarios));
    }
}
BENCHMARK(BM_MonthQuery)->Unit(benchmark::kMillisecond);

// The document alone, the month items read beforehand: what the writer
// itself costs, without the payroll's queries.
void BM_WriteDocumentOnly(benchmark::State &state)
{
    auto c = loadCase(*theBase);
    prepareForWriting(*c);
    QHash<QString, QVector<homolognet::MonthItem>> months;
    payroll::Query QDadosSalarios;
    for (int row = 0; row < c->tables.JvDadosFinaceiros.rowCount(); ++row) {
        const QString mesAno = c->tables.JvDadosFinaceiros.valueAt(row, "MesAno").toString();
        termination::openMonthEntries(QDadosSalarios, theBase->folder, theBase->employeeCode, mesAno);
        months.insert(mesAno, homolognet::monthItemsOf(QDadosSalarios));
    }
    homolognet::HomolognetCase homolognetCase{c->inputs, c->tables, c->loaded.branch, c->loaded.shown,
                                              [&](const QString &mesAno) { return months.value(mesAno); }};
    homolognet::Progress quiet;
    for (auto _ : state) {
        c->tables.JvCodigosRubricasExt.close();
        c->tables.JvCodigosRubricasExt.open();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        homolognet::writeDocument(buffer, homolognetCase, quiet);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_WriteDocumentOnly)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's mean real and CPU time, in milliseconds, for the
// summary.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> real;
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                real[run.benchmark_name()] = run.GetAdjustedRealTime();  // unit: ms
                cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void summary(const char *what, std::map<std::string, double> &times)
{
    const double load = times["BM_LoadCase"];
    const double total = times["BM_LoadCaseAndWriteFile"];
    if (load <= 0 || total <= 0)
        return;
    std::printf("\n%s:\n  carga do caso: %.2f ms\n  carga + arquivo Homolognet: %.2f ms (alvo < 100 ms: %s)\n"
                "  razão: %.2f (alvo <= 3: %s)\n",
                what, load, total, total < 100 ? "ok" : "NÃO", total / load, total <= 3 * load ? "ok" : "NÃO");
    if (times["BM_WriteDocumentOnly"] > 0)
        std::printf("  só o documento (itens dos meses já lidos): %.2f ms\n", times["BM_WriteDocumentOnly"]);
    if (times["BM_MonthQuery"] > 0)
        std::printf("  uma consulta do mês: %.2f ms\n", times["BM_MonthQuery"]);
}

QString takeOption(std::vector<char *> &args, const char *name)
{
    for (size_t i = 1; i + 1 < args.size(); ++i) {
        if (std::strcmp(args[i], name) == 0) {
            const QString value = QString::fromLocal8Bit(args[i + 1]);
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
            return value;
        }
    }
    return {};
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    core::setRegionalLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    std::vector<char *> args(argv, argv + argc);
    OpenBase base;
    base.folder = takeOption(args, "--base");
    base.employeeCode = takeOption(args, "--employee");
    if (base.employeeCode.isEmpty())
        base.employeeCode = "100001";  // dismissed in the generated base

    QTemporaryDir scratch;
    if (base.folder.isEmpty()) {
        base.folder = scratch.filePath("base");
        std::fprintf(stderr, "Gerando base grande em %s...\n", qPrintable(base.folder));
        const int rc = QProcess::execute(QUIRAVO_DEMOGEN,
                                         {"--large", base.folder, "--employees", "1000", "--years", "5"});
        if (rc != 0) {
            std::fprintf(stderr, "quiravo-demogen falhou (%d)\n", rc);
            return 1;
        }
    }
    base.outFile = scratch.filePath(base.employeeCode + ".xml");
    try {
        shell::pointAtBase(base.QFunc, base.QFilial, base.folder, QString());
        shell::AbrirQueryFuncionario(base.QFunc, base.employeeCode, QString(), "NR_CPF");
        if (base.QFunc.isEmpty()) {
            std::fprintf(stderr, "funcionário %s não encontrado\n", qPrintable(base.employeeCode));
            return 1;
        }
        // The base is open: its tables are read once, as the first case of a
        // session reads them.
        writeFile(base, *loadCase(base));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    theBase = &base;

    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    summary("tempo real", collector.real);
    summary("tempo de CPU", collector.cpu);
    return 0;
}
