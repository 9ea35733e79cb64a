#include "support/CliRunner.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

QString quiravoCliPath()
{
    return QStringLiteral(QUIRAVO_CLI);
}

CliRun runQuiravoCli(const QStringList &args)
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
    run.lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}
