#pragma once

// What the plain benchmarks share: a wall clock and the reference they are
// measured against, bench_payroll's cold first query (an employee's holiday
// query) run in a child process so that the measuring one stays cold.

#include "payroll/Database.h"
#include "termination/CaseQueries.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace bench {

// An employee's holiday query, with the case loading's own SQL.
inline std::unique_ptr<payroll::Query> holidayQueryOf(const QString &base, const QString &employeeCode)
{
    const termination::SqlText sql = termination::feriasSql(employeeCode);
    return payroll::openQuery(base, sql.lines, sql.params);
}

template <typename F>
double millis(F &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// In the child (started with --reference BASE): runs the query and prints
// its milliseconds.
inline int runReference(const QString &base)
{
    const double ms = millis([&] { holidayQueryOf(base, "100001")->rowCount(); });
    std::printf("%.3f\n", ms);
    return 0;
}

// In the parent: the child's milliseconds, or 0 when it failed (reported).
inline double referenceMillis(const QString &program, const QString &base)
{
    QProcess reference;
    reference.start(program, {"--reference", base});
    reference.waitForFinished(-1);
    const double first = reference.readAllStandardOutput().trimmed().toDouble();
    if (reference.exitCode() != 0 || first <= 0) {
        std::fprintf(stderr, "a consulta de referência falhou: %s\n", reference.readAllStandardError().constData());
        return 0;
    }
    return first;
}

// The value after `name` in the program's arguments, or `fallback`.
inline QString option(const QStringList &args, const QString &name, const QString &fallback = {})
{
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

// The base given with --base, or a base of 1000 employees and 5 years
// generated into `scratch` by `demogen`; empty when generating failed.
inline QString largeBase(const QStringList &args, const QTemporaryDir &scratch, const QString &demogen)
{
    const QString given = option(args, "--base");
    if (!given.isEmpty())
        return given;
    const QString base = scratch.filePath("base");
    std::fprintf(stderr, "Gerando base grande em %s...\n", qPrintable(base));
    const int rc = QProcess::execute(demogen, {"--large", base, "--employees", "1000", "--years", "5"});
    if (rc != 0) {
        std::fprintf(stderr, "quiravo-demogen falhou (%d)\n", rc);
        return {};
    }
    return base;
}

}  // namespace bench
