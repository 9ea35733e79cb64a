// Reading a large pay-entry table: pxlib's plainest full read against the
// holiday query of one employee, cold (first query) and warm (another
// employee), with the process's peak memory. Prints the figures and their
// ratios; the targets are: first query no slower than the full read, the
// second under 20 ms, peak memory under twice the size of OCORRENC.DB.
//
//   bench_payroll [--base DIR] [--employees N] [--years N] [--items N]
//
// Without --base a base is generated in a temporary folder (by a child
// process, so that its memory does not count).

#include "BenchClock.h"
#include "support/PxTables.h"

#include "payroll/Database.h"
#include "payroll/Dataset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long currentRssKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

void quiet(pxdoc_t *, int, const char *, void *) { }

QString employeeCode(int n)
{
    return QString::number(n + 1).rightJustified(6, '0');
}

// pxlib rewrites the header for every record it appends, which takes
// minutes for a million rows: the records are encoded with pxlib and the
// data blocks written here, then the header is told about them.
void writeLargeTable(const QString &path, const QVector<fixture::Column> &columns, const QVector<payroll::Row> &rows)
{
    fixture::writeTable(path, columns, rows.mid(0, 1));  // header, and the first record as pxlib encodes it
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return;
    QByteArray bytes = file.readAll();
    const auto u16 = [&](int at) { return int(uchar(bytes[at])) | (int(uchar(bytes[at + 1])) << 8); };
    const int headerSize = u16(2);
    QByteArray out = bytes.left(headerSize);
    const auto put16 = [&](int at, int v) {
        out[at] = char(v & 0xFF);
        out[at + 1] = char((v >> 8) & 0xFF);
    };
    const int recordSize = u16(0), blockSize = int(uchar(bytes[5])) * 1024;
    const int perBlock = (blockSize - 6) / recordSize;

    pxdoc_t *doc = PX_new3(quiet, nullptr, nullptr, nullptr, nullptr);
    QByteArray record(recordSize, '\0');
    int blocks = (int(rows.size()) + perBlock - 1) / perBlock;
    for (int b = 0; b < blocks; ++b) {
        const int first = b * perBlock;
        const int count = std::min(perBlock, int(rows.size()) - first);
        QByteArray block(blockSize, '\0');
        const int next = b + 1 < blocks ? b + 2 : 0;
        block[0] = char(next & 0xFF);
        block[1] = char(next >> 8);
        block[2] = char(b & 0xFF);
        block[3] = char(b >> 8);
        const int last = (count - 1) * recordSize;
        block[4] = char(last & 0xFF);
        block[5] = char(last >> 8);
        for (int r = 0; r < count; ++r) {
            record.fill('\0');
            fixture::encodeRecord(doc, record.data(), columns, rows[first + r]);
            std::memcpy(block.data() + 6 + r * recordSize, record.constData(), std::size_t(recordSize));
        }
        out.append(block);
    }
    PX_delete(doc);
    const std::uint32_t count = std::uint32_t(rows.size());
    std::memcpy(out.data() + 0x06, &count, 4);
    put16(0x0A, blocks);  // next block
    put16(0x0C, blocks);  // file blocks
    put16(0x0E, blocks ? 1 : 0);
    put16(0x10, blocks);  // last block
    put16(0x3A, blocks);  // blocks in use
    file.resize(0);
    file.seek(0);
    file.write(out);
}

void generate(const QString &folder, int employees, int years, int items)
{
    QVector<payroll::Row> rows;
    rows.reserve(employees * years * 12 * (items + 1));
    const QDate none;
    for (int y = 0; y < years; ++y) {
        const QString year = QString::number(2019 + y);
        for (int m = 1; m <= 12; ++m) {
            const QString month = QString::number(m).rightJustified(2, '0');
            for (int e = 0; e < employees; ++e) {
                const QString code = employeeCode(e);
                for (int i = 0; i < items; ++i) {
                    const QString item = QString::number(1 + (i * 7 + e) % 90).rightJustified(3, '0');
                    rows.append({year, month, "F", item, code, 30.0, 100.0 + i + e % 17, "CC01", QVariant(), QVariant(),
                                 QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
                }
                if (m == 1 + e % 12) {  // holidays once a year
                    const QDate start(2018 + y, m, 1);
                    rows.append({year, month, "I", "101", code, 30.0, 3000.0 + e, QVariant(), QVariant(), start,
                                 start.addYears(1).addDays(-1), QVariant(), QVariant(), QVariant(), QVariant()});
                }
                if (m == 12)
                    rows.append({year, month, "D", "102", code, 30.0, 2500.0, QVariant(), QVariant(), none, none,
                                 QVariant(), QVariant(), QVariant(), QVariant()});
            }
        }
    }
    writeLargeTable(folder + "/OCORRENC.DB", fixture::columnsOf("OCORRENC"), rows);
    QVector<payroll::Row> groups;
    for (int i = 1; i <= 90; ++i)
        groups.append({i <= 40 ? "001" : "010", "Grupo", QString::number(i).rightJustified(3, '0')});
    groups.append({"026", "Férias", "101"});
    groups.append({"026", "Férias", "102"});
    fixture::writeTable(folder + "/FIXAOCOR.DB", fixture::columnsOf("FIXAOCOR"), groups);
}

// The plainest loop: every record through PX_retrieve_record.
long readEveryRecord(const QString &path)
{
    pxdoc_t *doc = PX_new3(quiet, nullptr, nullptr, nullptr, nullptr);
    if (PX_open_file(doc, QFile::encodeName(path).constData()) < 0)
        return -1;
    const int records = PX_get_num_records(doc);
    const int fields = PX_get_num_fields(doc);
    long read = 0;
    for (int r = 0; r < records; ++r) {
        pxval_t **values = PX_retrieve_record(doc, r);
        if (!values)
            continue;
        ++read;
        for (int f = 0; f < fields; ++f) {
            if (!values[f]->isnull && values[f]->type == pxfAlpha)
                doc->free(doc, values[f]->value.str.val);
            doc->free(doc, values[f]);
        }
        doc->free(doc, values);
    }
    PX_close(doc);
    PX_delete(doc);
    return read;
}

double cpuMillis()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

// Wall-clock milliseconds of the work; its processor time goes to `cpu`
// (on a busy machine the two differ much).
// Two employees of the table, read with pxlib so that the engine stays cold:
// the one of the first record and the one of the middle record.
QStringList twoEmployees(const QString &path)
{
    QStringList codes;
    pxdoc_t *doc = PX_new3(quiet, nullptr, nullptr, nullptr, nullptr);
    if (PX_open_file(doc, QFile::encodeName(path).constData()) == 0) {
        int column = -1;
        for (int f = 0; f < PX_get_num_fields(doc); ++f) {
            if (QString::fromLatin1(PX_get_field(doc, f)->px_fname).compare("CODFUN", Qt::CaseInsensitive) == 0)
                column = f;
        }
        const int records = PX_get_num_records(doc);
        for (int r : {0, records / 2, records - 1}) {
            pxval_t **values = column >= 0 && records > 0 ? PX_retrieve_record(doc, r) : nullptr;
            if (!values)
                continue;
            const QString code = values[column]->isnull ? QString()
                                                        : QString::fromLatin1(values[column]->value.str.val);
            if (!code.isEmpty() && !codes.contains(code))
                codes << code;
        }
        PX_close(doc);
    }
    PX_delete(doc);
    return codes;
}

template <typename F>
double millis(F &&work, double &cpu)
{
    const double cpuStart = cpuMillis();
    const auto start = std::chrono::steady_clock::now();
    work();
    cpu = cpuMillis() - cpuStart;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const auto option = [&](const QString &name, const QString &fallback) {
        const int at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const int employees = option("--employees", "1000").toInt();
    const int years = option("--years", "5").toInt();
    const int items = option("--items", "18").toInt();
    if (args.contains("--generate")) {
        generate(option("--generate", "."), employees, years, items);
        return 0;
    }

    QTemporaryDir temporary;
    QString base = option("--base", QString());
    if (base.isEmpty()) {
        base = temporary.path();
        std::printf("Gerando base: %d funcionários, %d anos, %d itens por mês...\n", employees, years, items);
        std::fflush(stdout);
        if (QProcess::execute(app.applicationFilePath(),
                              {"--generate", base, "--employees", QString::number(employees), "--years",
                               QString::number(years), "--items", QString::number(items)})
            != 0)
            return 1;
    }
    payroll::Database::at(base);  // settle the folder's engine before measuring
    const QString ocorrenc = payroll::Database::at(base)->tableFile("OCORRENC");
    const double fileMb = double(QFileInfo(ocorrenc).size()) / (1024 * 1024);
    const QStringList codes = twoEmployees(ocorrenc);
    if (codes.size() < 2) {
        std::printf("OCORRENC.DB precisa de dois funcionários (campo CODFUN)\n");
        return 1;
    }
    const long rssBefore = currentRssKb();

    long records = 0;
    // --no-full leaves out (a), to look at the queries alone (profiling).
    double fullCpu = 0, firstCpu = 0, secondCpu = 0;
    const double full = args.contains("--no-full") ? 0 : millis([&] { records = readEveryRecord(ocorrenc); }, fullCpu);
    int firstRows = 0, secondRows = 0;
    const double first = millis([&] { firstRows = bench::holidayQueryOf(base, codes[0])->rowCount(); }, firstCpu);
    const double second = millis([&] { secondRows = bench::holidayQueryOf(base, codes[1])->rowCount(); }, secondCpu);
    const double peakMb = double(peakRssKb()) / 1024;
    const double growthMb = double(peakRssKb() - rssBefore) / 1024;

    std::printf("OCORRENC.DB: %.1f MB, %ld registros\n", fileMb, records);
    std::printf("(a) leitura de todos os registros com PX_retrieve_record: %10.1f ms (processador %.1f ms)\n", full,
                fullCpu);
    std::printf("(b) consulta de férias, primeiro funcionário (%d linhas):    %10.1f ms (processador %.1f ms)  b/a = "
                "%.3f (processador %.3f); meta <= 1\n",
                firstRows, first, firstCpu, first / full, firstCpu / fullCpu);
    std::printf(
        "(c) consulta de férias, outro funcionário (%d linhas):       %10.1f ms (processador %.1f ms)  meta < 20 ms\n",
        secondRows, second, secondCpu);
    std::printf("memória: pico do processo %.1f MB (%.2f x o arquivo); acréscimo durante as medidas %.1f MB (%.2f x; "
                "meta < 2)\n",
                peakMb, peakMb / fileMb, growthMb, growthMb / fileMb);
    const bool met = first <= full && second < 20 && peakMb < 2 * fileMb;
    std::printf("%s\n", met ? "metas atingidas" : "META NÃO ATINGIDA");
    return met ? 0 : 2;
}
