#include "support/CliRunner.h"

#include "cli/CliRun.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

void splitLines(CliRun &run)
{
    run.lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// QUIRAVO_CONFIG away for the length of a run, as a child would not see it.
class WithoutConfigVariable {
public:
    WithoutConfigVariable() : m_saved(qgetenv("QUIRAVO_CONFIG")), m_was(qEnvironmentVariableIsSet("QUIRAVO_CONFIG"))
    {
        qunsetenv("QUIRAVO_CONFIG");
    }
    ~WithoutConfigVariable()
    {
        if (m_was)
            qputenv("QUIRAVO_CONFIG", m_saved);
    }

private:
    QByteArray m_saved;
    bool m_was;
};

}  // namespace

QString quiravoCliPath()
{
    return QStringLiteral(QUIRAVO_CLI);
}

CliRun runQuiravoCli(const QStringList &args)
{
    const WithoutConfigVariable noConfig;
    CliRun run;
    {
        QTextStream out(&run.out);
        QTextStream err(&run.err);
        cli::Io io{out, err};
        run.exitCode = cli::run(args, io);
    }
    splitLines(run);
    return run;
}

CliRun spawnQuiravoCli(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUIRAVO_CONFIG"));
    process.setProcessEnvironment(env);
    process.start(quiravoCliPath(), args);
    CliRun run;
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "quiravo-cli did not finish: " << args.join(' ').toStdString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    splitLines(run);
    return run;
}
