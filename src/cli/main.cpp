#include "Commands.h"

#include "core/Locale.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace {

void printHelp(QTextStream &out)
{
    out << "Uso: quiravo-cli COMANDO [opções]\n\nComandos:\n";
    for (const cli::Command &c : cli::commands())
        out << "  " << c.usage << "\n      " << QString::fromUtf8(c.summary) << "\n";
    out << "\n  --help  mostra esta ajuda\n";
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::Io io{out, err};

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h") {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? cli::Usage : cli::Ok;
    }
    const QString name = args.takeFirst();
    for (const cli::Command &c : cli::commands()) {
        if (name != QLatin1String(c.name))
            continue;
        if (args.contains("--help")) {
            out << "Uso: quiravo-cli " << c.usage << "\n";
            return cli::Ok;
        }
        try {
            return c.run(args, io);
        } catch (const cli::UsageError &e) {
            err << "quiravo-cli: " << e.message << "\nUso: quiravo-cli " << c.usage << "\n";
            return cli::Usage;
        } catch (const std::exception &e) {
            err << "quiravo-cli: " << QString::fromUtf8(e.what()) << "\n";
            return cli::Failure;
        }
    }
    err << "quiravo-cli: comando desconhecido: " << name << "\n";
    printHelp(err);
    return cli::Usage;
}
