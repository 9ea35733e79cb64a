#pragma once

// Runs the built quiravo-cli the way an operator would, without the
// caller's QUIRAVO_CONFIG leaking in. A test target that uses it is added
// with quiravo_add_test(... RUNS_CLI ...), which builds the program first.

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

// Waits up to a minute; a run that does not end is a test failure.
CliRun runQuiravoCli(const QStringList &args);
