#include "Commands.h"

#include "core/Locale.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

void printHelp(QTextStream &out)
{
    out << "Uso: quiravo-cli COMANDO [opções]\n\nComandos:\n";
    for (const cli::Command &c : cli::commands())
        out << "  " << c.usage << "\n      " << QString::fromUtf8(c.summary) << "\n";
    out << "\nOpções:\n"
           "  --config ARQUIVO          o arquivo de configuração (em vez de quiravo.ini ao lado do programa)\n"
           "  --aceitar-erros-de-carga  validate, homolognet, trct e lote seguem mesmo quando a carga do caso\n"
           "                            não leu as férias ou os 13º salários (sem ela, esse erro encerra com\n"
           "                            saída 3; no lote, é uma pendência do funcionário)\n"
           "  --help                    mostra esta ajuda (depois do comando: o uso do comando)\n"
           "\nCódigos de saída:\n"
           "  0  concluído\n"
           "  1  concluído, mas o caso tem erros de validação (dirf: uma conferência falhou ou nenhum\n"
           "     funcionário se enquadrou; nada foi gravado; lote: algum funcionário ficou com pendências;\n"
           "     verificar: há erro ou aviso)\n"
           "  2  uso incorreto: comando ou opção desconhecidos, valor ausente ou inválido\n"
           "  3  não foi possível executar: base, tabela ou funcionário ausentes ou danificados,\n"
           "     funcionário recusado na carga, erro na carga do caso, gravação recusada ou com erro\n";
}

// Drawing a PDF measures text with fonts, which needs the GUI side of Qt
// (on the offscreen platform: no display is used); every other command
// starts without it.
bool drawsPdf(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--pdf") == 0 || qstrcmp(argv[i], "--trct") == 0)
            return true;
    return false;
}

std::unique_ptr<QCoreApplication> application(int &argc, char **argv)
{
    if (!drawsPdf(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QCoreApplication> app = application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::Io io{out, err};

    QStringList args = app->arguments().mid(1);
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
        } catch (...) {
            err << "quiravo-cli: erro inesperado\n";
            return cli::Failure;
        }
    }
    err << "quiravo-cli: comando desconhecido: " << name << "\n";
    printHelp(err);
    return cli::Usage;
}
