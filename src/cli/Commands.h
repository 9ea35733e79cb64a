#pragma once

#include "CliCommand.h"

#include <QVector>

namespace cli {

// Every command of quiravo-cli, declared in Commands.cpp; each runs in its own Cmd*.cpp.
int runWords(Args &reader, Io &io);
int runCompanies(Args &reader, Io &io);
int runBranches(Args &reader, Io &io);
int runEmployees(Args &reader, Io &io);
int runValidate(Args &reader, Io &io);
int runHomolognet(Args &reader, Io &io);
int runS2299(Args &reader, Io &io);
int runTrct(Args &reader, Io &io);
int runLote(Args &reader, Io &io);
int runVerificar(Args &reader, Io &io);
int runDirf(Args &reader, Io &io);
int runInforme(Args &reader, Io &io);
int runRubricas(Args &reader, Io &io);
int runRelacionar(Args &reader, Io &io);
int runFuncionario(Args &reader, Io &io);
int runHistorico(Args &reader, Io &io);
int runDesfazer(Args &reader, Io &io);

const QVector<Command> &commands();

// The command a name or an older alias names; nullptr when none does.
const Command *findCommand(const QString &name);

}  // namespace cli
