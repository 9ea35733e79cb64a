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
    job.certificate = options.certificate.get();
    job.schema = options.schema.get();
    job.now = QDateTime::currentDateTimeUtc();
    job.fileName = fileName;
    job.confirmOverwrite = [force](const QString &) { return force; };
    const esocial::EventOutcome outcome = esocial::generateEvent(job);
    for (const QString &note : outcome.notes)
        io.err << "quiravo-cli: aviso: " << note << "\n";
    switch (outcome.status) {
    case esocial::EventStatus::Written: io.out << fileName << "\n"; return Ok;
    case esocial::EventStatus::Invalid:
        for (const QString &finding : outcome.validation.findings)
            io.err << finding << "\n";
        io.err << "quiravo-cli: o caso tem erros de validação; nada foi gravado "
                  "(--input ChkNaoQueroValidarOArquivo=1 grava assim mesmo)\n";
        return Findings;
    case esocial::EventStatus::Refused:
        for (const QString &refusal : outcome.refusals)
            io.err << "quiravo-cli: " << refusal << "\n";
        io.err << "quiravo-cli: o evento S-2299 não foi gerado; nada foi gravado\n";
        return Failure;
    case esocial::EventStatus::Declined:
        io.err << "quiravo-cli: o arquivo já existe: " << fileName << " (use --force para substituí-lo)\n";
        return Failure;
    case esocial::EventStatus::Failed: break;
    }
    io.err << "quiravo-cli: " << outcome.message << "\n";
    return Failure;
}

}  // namespace cli
