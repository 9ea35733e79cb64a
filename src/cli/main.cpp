#include "CliRun.h"

#include "core/SystemFiles.h"

#include <QCoreApplication>
#include <QDir>

// quiravo-cli: every command that neither draws pages nor signs events
// runs here, without loading the libraries that do (most of a start of the
// program); the others run in quiravo-cli-completo, beside it.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (cli::needsCompleteProgram(args)) {
        const QString complete
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QUIRAVO_COMPLETE_PROGRAM_FILE));
        const int error = core::runInstead(complete, argv);
        err << "quiravo-cli: este comando desenha páginas ou assina eventos, o que cabe ao "
            << QDir::toNativeSeparators(complete) << ", que não pôde ser iniciado: " << core::systemErrorText(error)
            << "\n";
        return cli::Failure;
    }
    cli::Io io{out, err};
    return cli::run(args, io);
}
