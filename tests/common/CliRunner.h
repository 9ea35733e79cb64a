#pragma once

// Runs the built quiravo-cli (its path is QUIRAVO_CLI) the way an operator
// would, without the caller's QUIRAVO_CONFIG leaking in.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList lines;  // out, one entry per non-empty line
};

inline CliRun runQuiravoCli(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUIRAVO_CONFIG"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUIRAVO_CLI), args);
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
