#include "CliRun.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {

QStringList argumentsOf(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

// Drawing pages measures text with fonts, which needs the GUI side of Qt
// (on the offscreen platform: no display is used); every other command
// starts without it.
std::unique_ptr<QCoreApplication> application(int &argc, char **argv)
{
    if (!cli::drawsPages(argumentsOf(argc, argv)))
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

// quiravo-cli-completo: every command, those that draw pages and sign
// events among them (quiravo-cli hands those here).
int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::Io io{out, err};
    return cli::run(app->arguments().mid(1), io);
}
