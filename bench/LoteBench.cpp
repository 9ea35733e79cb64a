// The month batch (quiravo-cli lote, Homolognet files only) on a large base,
// run as the operator runs it, beside the cold first query of
// bench_payroll (an employee's holiday query) measured in a child process
// on the same base in the same run. Target: the batch takes no more than
// 1.5 times that query plus 30 ms per employee of the month.
//
//   bench_lote [--base DIR] [--mes MM/AAAA]
//
// Without --base a base of 1000 employees and 5 years is generated in a
// temporary folder with quiravo-demogen; its May of 2024 has 84 dismissals.

#include "BenchClock.h"

#include "payroll/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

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
    const QString month = bench::option(args, "--mes", "05/2024");

    const double first = bench::referenceMillis(app.applicationFilePath(), base);
    if (first <= 0)
        return 1;

    QProcess batch;
    const QString out = scratch.filePath("lote");
    const double ms = bench::millis([&] {
        batch.start(QUIRAVO_CLI,
                    {"lote", "--folder", base, "--mes", month, "--out", out, "--input", "ChkNaoQueroValidarOArquivo=1",
                     "--aceitar-erros-de-carga"});
        batch.waitForFinished(-1);
    });
    const QString summary = QString::fromUtf8(batch.readAllStandardOutput());
    const QRegularExpressionMatch counted = QRegularExpression(": (\\d+) funcion").match(summary);
    const int employees = counted.hasMatch() ? counted.captured(1).toInt() : 0;
    const int files = QDir(out).entryList({"*.xml"}, QDir::Files).size();
    if (batch.exitStatus() != QProcess::NormalExit || batch.exitCode() > 1 || employees < 30) {
        std::fprintf(stderr, "o lote não rodou como esperado (saída %d, %d funcionários):\n%s\n%s\n", batch.exitCode(),
                     employees, qPrintable(summary), batch.readAllStandardError().constData());
        return 1;
    }
    const double limit = 1.5 * first + 30.0 * employees;
    std::printf("lote %s: %d desligados, %d arquivos do Homolognet\n", qPrintable(month), employees, files);
    std::printf("primeira consulta de bench_payroll (fria, outro processo): %10.1f ms\n", first);
    std::printf("lote inteiro (processo do quiravo-cli):                    %10.1f ms  (%.1f ms por funcionário)\n", ms,
                ms / employees);
    std::printf("meta: <= 1,5 x consulta + 30 ms x funcionários = %.1f ms; lote/meta = %.2f\n", limit, ms / limit);
    const bool met = ms <= limit;
    std::printf("%s\n", met ? "meta atingida" : "META NÃO ATINGIDA");
    return met ? 0 : 2;
}
