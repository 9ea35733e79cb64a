// Every job of quiravo-cli on a large base as a ratio to the floor: the
// least any job that reads the pay entries can cost, a plain program that
// maps OCORRENC.DB and walks its chain of blocks comparing one key (the
// employee code) in every record. Each job and the floor run as whole
// processes in the same run, in rounds (the floor, then each job once), a
// few rounds (the median of each counts);
// CPU time (user + system) and wall time are both shown, and peak memory
// as a multiple of the size of OCORRENC.DB.
//
//   bench_jobs [--base DIR] [--employee CODE] [--year AAAA] [--mes MM/AAAA]
//              [--runs N (5)] [--only validate,homolognet,trct,dirf,lote,verificar]
//              [--cli PROGRAMA]
//
// Without --base a base of 1000 employees and 5 years is generated in a
// temporary folder with quiravo-demogen; --cli measures another build of
// quiravo-cli (the one before a change) against the same floor. The targets: validate, homolognet
// and trct --dump at most 4 times the floor; dirf at most 5; lote at most
// 1.5 times a cold validate plus 10 ms per dismissed employee; verificar at
// most 3; peak memory at most 1.2 times OCORRENC.DB.

#include "BenchClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

int u16(const unsigned char *p)
{
    return p[0] | (p[1] << 8);
}

// The floor itself (in a child: --floor FILE CODE): map, walk the chain,
// compare CODFUN (the fifth field: 4 + 2 + 1 + 3 bytes in) with the code.
int runFloor(const char *path, const char *code)
{
    const int fd = ::open(path, O_RDONLY);
    struct stat st { };
    if (fd < 0 || fstat(fd, &st) != 0)
        return 1;
    const auto size = std::size_t(st.st_size);
    void *mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return 1;
    const auto *f = static_cast<const unsigned char *>(mapped);
    const int recordSize = u16(f), headerSize = u16(f + 2), blockSize = f[5] * 1024;
    int block = u16(f + 0x0E);
    const std::size_t keyLength = std::strlen(code);
    constexpr int kCodeAt = 10;
    long matches = 0, records = 0;
    while (block != 0) {
        const unsigned char *start = f + headerSize + std::size_t(block - 1) * std::size_t(blockSize);
        if (start + blockSize > f + size)
            return 1;
        const int last = int(std::int16_t(u16(start + 4)));
        const int count = last / recordSize + 1;
        for (int r = 0; r < count; ++r) {
            const unsigned char *record = start + 6 + r * recordSize;
            matches += std::memcmp(record + kCodeAt, code, keyLength) == 0;
        }
        records += count;
        block = u16(start);
    }
    std::printf("%ld %ld\n", records, matches);
    munmap(mapped, size);
    ::close(fd);
    return 0;
}

struct Measure {
    double cpuMs = 0;
    double wallMs = 0;
    long peakKb = 0;
    int exitCode = -1;
};

// Runs a whole process and measures it through wait4, its output thrown away.
Measure runProcess(const std::vector<std::string> &argv)
{
    std::vector<char *> raw;
    for (const std::string &a : argv)
        raw.push_back(const_cast<char *>(a.c_str()));
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Measure m;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return m;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    m.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    m.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    m.peakKb = usage.ru_maxrss;
    m.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m;
}

// The median of each figure over the runs of one job.
Measure median(const std::vector<Measure> &all)
{
    const auto median = [&](auto field) {
        std::vector<double> v;
        for (const Measure &m : all)
            v.push_back(double(field(m)));
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    Measure m;
    m.cpuMs = median([](const Measure &x) { return x.cpuMs; });
    m.wallMs = median([](const Measure &x) { return x.wallMs; });
    m.peakKb = long(median([](const Measure &x) { return x.peakKb; }));
    m.exitCode = all.back().exitCode;
    return m;
}

struct Job {
    std::string name;
    std::vector<std::string> argv;
    double target = 0;  // in floors of CPU; 0 when judged otherwise
};

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--floor") == 0)
        return runFloor(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir scratch;
    const QString base = bench::largeBase(args, scratch, QUIRAVO_DEMOGEN);
    if (base.isEmpty())
        return 1;
    const std::string employee = bench::option(args, "--employee", "100001").toStdString();
    const std::string year = bench::option(args, "--year", "2024").toStdString();
    const std::string month = bench::option(args, "--mes", "05/2024").toStdString();
    const int runs = std::max(1, bench::option(args, "--runs", "5").toInt());
    const QStringList only = bench::option(args, "--only").split(',', Qt::SkipEmptyParts);

    const QString table = QDir(base).filePath("OCORRENC.DB");
    const qint64 tableBytes = QFileInfo(table).size();
    if (tableBytes <= 0) {
        std::fprintf(stderr, "sem OCORRENC.DB em %s\n", qPrintable(base));
        return 1;
    }
    const std::string self = app.applicationFilePath().toStdString();
    const std::string cli = bench::option(args, "--cli", QUIRAVO_CLI).toStdString();
    const std::string folder = base.toStdString();
    const std::string out = scratch.filePath("saida").toStdString();
    const std::vector<std::string> accept = {"--input", "ChkNaoQueroValidarOArquivo=1", "--aceitar-erros-de-carga"};
    const auto with = [](std::vector<std::string> a, const std::vector<std::string> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<Job> jobs = {
        {"validate", with({cli, "validate", "--folder", folder, "--employee", employee}, accept), 4},
        {"homolognet",
         with({cli, "homolognet", "--folder", folder, "--employee", employee, "--out", out + ".xml", "--force"},
              accept),
         4},
        {"trct --dump", {cli, "trct", "--folder", folder, "--employee", employee, "--dump"}, 4},
        // --mostrar: the whole collection, its values printed instead of the
        // file written (a generated base's responsible has no phone).
        {"dirf",
         {cli, "dirf", "--folder", folder, "--year", year, "--responsavel", "Responsável de Teste", "--cpf-declarante",
          "10000000019", "--natureza", "0", "--mostrar"},
         5},
        {"lote", with({cli, "lote", "--folder", folder, "--mes", month, "--out", out + "-lote", "--force"}, accept), 0},
        {"verificar", {cli, "verificar", "--folder", folder}, 3},
    };

    std::vector<const Job *> chosen;
    for (const Job &job : jobs) {
        if (only.isEmpty() || only.contains(QString::fromStdString(job.name).section(' ', 0, 0)))
            chosen.push_back(&job);
    }
    // Round after round, the floor and then every job once: the machine's
    // speed drifts (a shared machine), and interleaved runs share the drift.
    const std::vector<std::string> floorArgv = {self, "--floor", table.toStdString(), employee};
    std::vector<std::vector<Measure>> runsOf(chosen.size() + 1);
    for (int round = 0; round < runs; ++round) {
        runsOf[0].push_back(runProcess(floorArgv));
        for (std::size_t j = 0; j < chosen.size(); ++j)
            runsOf[j + 1].push_back(runProcess(chosen[j]->argv));
    }
    const Measure floor = median(runsOf[0]);
    const double tableKb = double(tableBytes) / 1024.0;
    std::printf("base %s: OCORRENC.DB %.1f MB; mediana de %d execuções\n", qPrintable(base), tableKb / 1024.0, runs);
    std::printf("%-14s %9s %9s %8s %8s %8s  %s\n", "trabalho", "CPU ms", "real ms", "CPU/piso", "real/p", "mem/DB",
                "meta");
    const auto line = [&](const char *name, const Measure &m, const QString &goal) {
        std::printf("%-14s %9.1f %9.1f %8.2f %8.2f %8.2f  %s\n", name, m.cpuMs, m.wallMs, m.cpuMs / floor.cpuMs,
                    m.wallMs / floor.wallMs, double(m.peakKb) / tableKb, qPrintable(goal));
    };
    line("piso", floor, {});
    bool met = true;
    double validateCpu = 0;
    for (std::size_t j = 0; j < chosen.size(); ++j) {
        const Job &job = *chosen[j];
        const Measure m = median(runsOf[j + 1]);
        if (m.exitCode < 0 || m.exitCode > 1) {
            std::fprintf(stderr, "%s terminou com %d\n", job.name.c_str(), m.exitCode);
            met = false;
        }
        if (job.name == "validate")
            validateCpu = m.cpuMs;
        QString goal;
        bool ok = double(m.peakKb) <= 1.2 * tableKb;
        if (job.target > 0) {
            ok = ok && m.cpuMs <= job.target * floor.cpuMs;
            goal = QStringLiteral("<= %1x").arg(job.target);
        } else if (job.name == "lote") {
            const int dismissed = QDir(QString::fromStdString(out + "-lote")).entryList({"*.xml"}, QDir::Files).size();
            const double limit = 1.5 * validateCpu + 10.0 * dismissed;
            ok = ok && validateCpu > 0 && m.cpuMs <= limit;
            goal = QStringLiteral("<= 1,5 x validate + 10 ms x %1 = %2 ms").arg(dismissed).arg(limit, 0, 'f', 0);
        }
        line(job.name.c_str(), m, goal + (ok ? QString() : QStringLiteral("  NÃO ATINGIDA")));
        met = met && ok;
    }
    std::printf("%s\n", met ? "metas atingidas" : "ALGUMA META NÃO ATINGIDA");
    return met ? 0 : 2;
}
