// quiravo-demogen: writes the demo install (settings, reference tables and
// the demo base) from the seed files, or a large base for benchmarks.
//   quiravo-demogen --data DATA_DIR --out OUT_DIR
//   quiravo-demogen --large DIR --employees N --years Y

#include "DemoBase.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "uso: quiravo-demogen --data PASTA_DATA --out PASTA_SAIDA\n"
                 "     quiravo-demogen --large PASTA --employees N --years A\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    auto option = [&](const QString &name) {
        const int at = args.indexOf(name);
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    };
    try {
        if (!option("--large").isEmpty()) {
            bool employeesOk = false, yearsOk = false;
            const int employees = option("--employees").toInt(&employeesOk);
            const int years = option("--years").toInt(&yearsOk);
            if (!employeesOk || !yearsOk)
                return usage();
            demo::writeLargeBase(option("--large"), employees, years);
            return 0;
        }
        if (option("--data").isEmpty() || option("--out").isEmpty())
            return usage();
        demo::writeDemoInstall(option("--data"), option("--out"));
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "quiravo-demogen: %s\n", error.what());
        return 1;
    }
}
