#include "CaseFromBase.h"
#include "Commands.h"
#include "EventOptions.h"

#include "esocial/EventIds.h"
#include "esocial/GenerateEvent.h"
#include "trct/TrctGathering.h"

#include <QDir>
#include <QFileInfo>

namespace cli {

// Loads the employee's case, validates it as "Gerar Arquivo" does and writes
// its eSocial termination event (S-2299), signed with the company's
// certificate unless --sem-assinatura; prints the file's path.
int runS2299(Args &reader, Io &io)
{
    const QString out = reader.option(QStringLiteral("saida"));
    const bool force = reader.flag(QStringLiteral("substituir"));
    const QString receipt = reader.option(QStringLiteral("retificar"));
    const QString kindsText = reader.option(QStringLiteral("tipos"));
    const QStringList kinds = trct::parseKinds(kindsText.isEmpty() ? QString::fromLatin1(trct::kDefaultKinds)
                                                                   : kindsText);
    if (kinds.isEmpty())
        throw UsageError{QStringLiteral("--tipos não traz nenhum tipo de folha (por exemplo: 'F','D','I')")};
    core::Outcome<std::unique_ptr<CaseFromBase>> loading = loadCaseFromBase(reader, io);
    if (loading.refused())
        return exitCode(io, loading);
    const std::unique_ptr<CaseFromBase> &c = loading.value();
    EventOptions options = readEventOptions(reader, c->settings(), io);
    reader.positional(0);
    options.settings.receipt = receipt;

    QString fileName;
    if (!out.isEmpty()) {
        fileName = QFileInfo(out).absoluteFilePath();
    } else {
        const QDir folder(QDir(c->settings().programFolder).filePath(QStringLiteral("Arquivos")));
        folder.mkpath(QStringLiteral("."));
        fileName = esocial::defaultEventFileName(folder.path(), c->employeeCode);
    }

    esocial::EventJob job{c->inputs, c->loaded, c->folder, kinds, options.settings, esocial::EventIds::program()};
    job.signer = options.signer.get();
    job.schema = options.schema.get();
    job.now = QDateTime::currentDateTimeUtc();
    job.fileName = fileName;
    job.confirmOverwrite = [force](const QString &) { return force; };
    const core::Outcome<esocial::EventResult> generated = esocial::generateEvent(job);
    const QStringList notes = generated.refused() ? generated.findings() : generated->notes;
    for (const QString &note : notes)
        io.err << "quiravo-cli: aviso: " << note << "\n";
    if (generated.refused())
        return exitCode(io, core::Refusal{generated.refusal(), {}});
    const esocial::EventResult &outcome = generated.value();
    switch (outcome.status) {
    case esocial::EventStatus::Written: io.out << fileName << "\n"; return Ok;
    case esocial::EventStatus::Invalid:
        for (const QString &finding : outcome.validation.findings)
            io.err << finding << "\n";
        io.err << "quiravo-cli: o caso tem erros de validação; nada foi gravado "
                  "(--input ChkNaoQueroValidarOArquivo=1 grava assim mesmo)\n";
        return Findings;
    case esocial::EventStatus::Stopped:
        for (const QString &refusal : outcome.refusals)
            io.err << "quiravo-cli: " << refusal << "\n";
        return exitCode(io, core::Refusal{QStringLiteral("o evento S-2299 não foi gerado; nada foi gravado"), {}});
    case esocial::EventStatus::Declined: break;
    }
    return exitCode(io, existingFile(fileName));
}

}  // namespace cli
