#pragma once

#include "CliCommand.h"

#include <QVector>

namespace cli {

// Every command of quiravo-cli; each lives in its own Cmd*.cpp.
int runWords(const QStringList &args, Io &io);

inline const QVector<Command> &commands()
{
    static const QVector<Command> all = {
        {"words", "words AMOUNT [--lower]", "escreve o valor por extenso", runWords},
    };
    return all;
}

}  // namespace cli
