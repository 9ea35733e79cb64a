#pragma once

// Runs quiravo-cli's commands the way an operator would, without the
// caller's QUIRAVO_CONFIG leaking in: in this process through the commands'
// library (fast, and a failure shows where), or as the built program where
// the program itself is under test (its exit code, its choice of
// application, a copy of it elsewhere). A test target that spawns it is
// added with quiravo_add_test(... RUNS_CLI ...), which builds it first.

#include <QString>
#include <QStringList>

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList lines;  // out, one entry per non-empty line
};

// The path of the built program (in the build's bin folder, beside the
// demo install).
QString quiravoCliPath();

// The command run in this process.
CliRun runQuiravoCli(const QStringList &args);

// The built program run as a child; waits up to a minute, and a run that
// does not end is a test failure.
CliRun spawnQuiravoCli(const QStringList &args);
