#include "CaseFromBase.h"
#include "Commands.h"

#include "homolognet/GenerateFile.h"
#include "homolognet/MonthItemsInPlace.h"
#include "homolognet/Progress.h"

#include <QDir>
#include <QFileInfo>

namespace cli {

// Loads the employee's case, validates it and writes its Homolognet file, as
// "Gerar Arquivo" does; prints the file's path.
int runHomolognet(Args &reader, Io &io)
{
    const QString out = reader.option(QStringLiteral("saida"));
    const bool force = reader.flag(QStringLiteral("substituir"));
    core::Outcome<std::unique_ptr<CaseFromBase>> loading = loadCaseFromBase(reader, io);
    reader.positional(0);
    if (loading.refused())
        return exitCode(io, loading);
    const std::unique_ptr<CaseFromBase> &c = loading.value();

    if (!out.isEmpty()) {
        c->inputs.setText(QStringLiteral("eArqXml"), QFileInfo(out).absoluteFilePath());
    } else {
        // The window makes its work folders at start; the command makes the
        // one the default name needs.
        QDir(c->settings().programFolder).mkpath(QStringLiteral("Arquivos"));
    }
    const QString fileName = c->inputs.text(QStringLiteral("eArqXml"));

    homolognet::HomolognetCase homolognetCase{c->inputs, c->tables, c->loaded.branch, c->loaded.shown,
                                              homolognet::monthItemsInPlace(c->folder, c->employeeCode)};
    homolognet::GenerationHooks hooks;
    hooks.validated = [&io](const termination::ValidationResult &validation) {
        for (const QString &finding : validation.findings)
            io.err << finding << "\n";
    };
    hooks.confirm = [force](const QString &) { return force; };
    homolognet::Progress quiet;

    const core::Outcome<homolognet::Generation> outcome = homolognet::generateFile(homolognetCase, fileName, quiet,
                                                                                   hooks);
    if (outcome.refused())
        return exitCode(io, outcome);
    if (outcome.hasFindings())
        io.err << "quiravo-cli: o caso tem erros de validação; nada foi gravado "
                  "(--input ChkNaoQueroValidarOArquivo=1 grava assim mesmo)\n";
    else if (outcome->declined)
        return exitCode(io, existingFile(fileName));
    else
        io.out << fileName << "\n";
    return exitCode(io, outcome);
}

}  // namespace cli
