#include "CliRun.h"

#include "Commands.h"

#include <exception>

namespace cli {

namespace {

void printHelp(QTextStream &out)
{
    out << "Uso: quiravo-cli COMANDO [opções]\n\nComandos:\n";
    for (const Command &c : commands())
        out << "  " << c.usage() << "\n      " << c.summary << "\n";
    out << "\nNomes antigos dos comandos e das opções (words, companies, --company, --employee, --out, ...)\n"
           "continuam aceitos; \"quiravo-cli COMANDO --help\" mostra as opções do comando.\n"
           "\nOpções:\n"
           "  --configuracao ARQUIVO    o arquivo de configuração (em vez de quiravo.ini ao lado do programa)\n"
           "  --aceitar-erros-de-carga  validar, homolognet, trct e lote seguem mesmo quando a carga do caso\n"
           "                            não leu as férias ou os 13º salários (sem ela, esse erro encerra com\n"
           "                            saída 3; no lote, é uma pendência do funcionário)\n"
           "  --help                    mostra esta ajuda (depois do comando: o uso do comando)\n"
           "\nCódigos de saída:\n"
           "  0  concluído\n"
           "  1  concluído, mas o caso tem erros de validação (dirf: uma conferência falhou ou nenhum\n"
           "     funcionário se enquadrou; nada foi gravado; informe: nenhum funcionário teve valores no ano;\n"
           "     lote: algum funcionário ficou com pendências; verificar: há erro ou aviso)\n"
           "  2  uso incorreto: comando ou opção desconhecidos, valor ausente ou inválido\n"
           "  3  não foi possível executar: base, tabela ou funcionário ausentes ou danificados,\n"
           "     funcionário recusado na carga, erro na carga do caso, gravação recusada ou com erro\n";
}

void printCommandHelp(QTextStream &out, const Command &c)
{
    out << "Uso: quiravo-cli " << c.usage() << "\n" << c.summary << "\n";
    if (!c.aliases.isEmpty())
        out << "Também: " << c.aliases.join(QStringLiteral(", ")) << "\n";
    if (c.options.isEmpty())
        return;
    out << "\nOpções:\n";
    for (const Option &o : c.options) {
        QString names = Args::spelled(o.name);
        for (const QString &alias : o.aliases)
            names += QStringLiteral(", ") + Args::spelled(alias);
        out << "  " << names << (o.valueName.isEmpty() || o.kind == ValueKind::Flag ? QString() : " " + o.valueName)
            << "\n      " << o.help << "\n";
    }
}

}  // namespace

int run(const QStringList &arguments, Io &io)
{
    QStringList args = arguments;
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        printHelp(args.isEmpty() ? io.err : io.out);
        return args.isEmpty() ? Usage : Ok;
    }
    const QString name = args.takeFirst();
    const Command *command = findCommand(name);
    if (!command) {
        io.err << "quiravo-cli: comando desconhecido: " << name << "\n";
        printHelp(io.err);
        return Usage;
    }
    if (args.contains(QStringLiteral("--help"))) {
        printCommandHelp(io.out, *command);
        return Ok;
    }
    try {
        Args reader(args, *command);
        return command->run(reader, io);
    } catch (const UsageError &e) {
        io.err << "quiravo-cli: " << e.message << "\nUso: quiravo-cli " << command->usage() << "\n";
        return Usage;
    } catch (const std::exception &e) {
        io.err << "quiravo-cli: " << QString::fromUtf8(e.what()) << "\n";
        return Failure;
    } catch (...) {
        io.err << "quiravo-cli: erro inesperado\n";
        return Failure;
    }
}

namespace {

// Whether the command, or one of the options given, is so declared.
template <typename Declared>
bool declares(const QStringList &args, Declared declared)
{
    if (args.isEmpty())
        return false;
    const Command *command = findCommand(args.first());
    if (!command)
        return false;
    if (declared(*command))
        return true;
    for (const QString &arg : args.mid(1)) {
        if (!arg.startsWith(QLatin1String("--")))
            continue;
        const Option *o = command->option(arg.mid(2));
        if (o && declared(*o))
            return true;
    }
    return false;
}

}  // namespace

bool drawsPages(const QStringList &args)
{
    return declares(args, [](const auto &declared) { return declared.draws; });
}

bool needsCompleteProgram(const QStringList &args)
{
    return declares(args, [](const auto &declared) { return declared.draws || declared.signs; });
}

}  // namespace cli
