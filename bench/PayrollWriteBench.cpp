// Writing payroll tables: creating a pay-entry table of many rows (the
// large-base generator and every insert into a large table pay this), an
// insert that rewrites a table, and an in-place change of one record.

#include "payroll/ParadoxFile.h"
#include "tools/PayrollSchema.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QVector<payroll::Row> entries(int count)
{
    QVector<payroll::Row> rows;
    rows.reserve(count);
    const int fields = demo::schemaOf("OCORRENC").definition.fields.size();
    for (int i = 0; i < count; ++i) {
        payroll::Row row(fields);
        row[0] = QString::number(2020 + i % 5);
        row[1] = QString::number(1 + i % 12).rightJustified(2, '0');
        row[2] = QString("F");
        row[3] = QString::number(i / 60 % 1000).rightJustified(3, '0');
        row[4] = QString::number(100000 + i / 60000).rightJustified(6, '0');
        row[5] = 30.0;
        row[6] = 1000.0 + i;
        rows.append(row);
    }
    return rows;
}

void BM_CreateEntryTable(benchmark::State &state)
{
    const QVector<payroll::Row> rows = entries(int(state.range(0)));
    const payroll::TableDefinition definition = demo::schemaOf("OCORRENC").definition;
    for (auto _ : state) {
        QTemporaryDir dir;
        payroll::createTable(QDir(dir.path()).filePath("OCORRENC.DB"), definition, rows);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateEntryTable)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_InsertIntoTable(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath("OCORRENC.DB");
    payroll::createTable(db, demo::schemaOf("OCORRENC").definition, entries(int(state.range(0))));
    payroll::Row row = entries(1).first();
    row[0] = QString("2030");
    for (auto _ : state) {
        payroll::rewriteRecord(db, -1, row);
        state.PauseTiming();
        payroll::rewriteRecord(db, int(state.range(0)), std::nullopt);  // the new row sorts last
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertIntoTable)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UpdateInPlace(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString db = QDir(dir.path()).filePath("OCORRENC.DB");
    QVector<payroll::Row> rows = entries(int(state.range(0)));
    payroll::createTable(db, demo::schemaOf("OCORRENC").definition, rows);
    payroll::Row row = payroll::readRows(db).value(5);
    double value = 0;
    for (auto _ : state) {
        row[6] = ++value;
        payroll::updateRecord(db, 5, row);
    }
}
BENCHMARK(BM_UpdateInPlace)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
