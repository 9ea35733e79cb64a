#include "CliBase.h"
#include "Commands.h"
#include "EventOptions.h"
#include "PagesAndSignatures.h"
#include "TrctFromBase.h"

#include "batch/MonthBatch.h"
#include "core/OutputFile.h"

#include <QDir>
#include <QRegularExpression>

namespace cli {

namespace {

std::optional<trct::Model> modelOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return modelOption(QStringLiteral("trct"), text);
}

}  // namespace

// Every employee dismissed in the month through the month batch (its
// Homolognet file, its TRCT, with --trct as PDF, with --esocial its event)
// and the summary; the progress goes to stderr.
int runLote(Args &reader, Io &io)
{
    const QString month = reader.option(QStringLiteral("mes"));
    const QString outDir = reader.option(QStringLiteral("saida"));
    batch::BatchRequest request;
    request.overrides = reader.options(QStringLiteral("entrada"));
    request.replace = reader.flag(QStringLiteral("substituir"));
    request.acceptLoadErrors = reader.flag(QStringLiteral("aceitar-erros-de-carga"));
    if (const std::optional<trct::Model> model = modelOf(reader.option(QStringLiteral("trct"))))
        request.trct = batch::BatchTrct{*model, trctPdfWriter()};
    const bool esocial = reader.flag(QStringLiteral("esocial"));
    for (const char *option : {"ambiente", "certificado", "senha-arquivo", "sem-assinatura"})
        if (!esocial && reader.given(QString::fromLatin1(option)))
            throw UsageError{QStringLiteral("--%1 vale só com --esocial").arg(QString::fromLatin1(option))};
    if (!QRegularExpression(QStringLiteral("^(0[1-9]|1[0-2])/[0-9]{4}$")).match(month).hasMatch())
        throw UsageError{QStringLiteral("informe --mes MM/AAAA (por exemplo 09/2023)")};
    for (const QString &assignment : request.overrides)
        if (const QString problem = batch::batchInputProblem(assignment); !problem.isEmpty())
            throw UsageError{problem};
    CliBase base;
    openBase(reader, base);
    std::optional<EventOptions> events;
    if (esocial) {
        events.emplace(readEventOptions(reader, base.settings(), io));
        request.events = batch::BatchEvents{events->settings, events->signer.get(), events->schema.get()};
    }
    reader.positional(0);

    const core::Outcome<QVector<batch::Dismissal>> listed = batch::dismissalsOf(*base.session, month);
    if (listed.refused())
        return exitCode(io, listed);
    const QVector<batch::Dismissal> &dismissals = listed.value();
    const QDir out = outputFolder(outDir, QStringLiteral("--saida"));
    request.outputFolder = out.path();
    const QStringList present = batch::existingOutputs(request, dismissals);
    if (!present.isEmpty() && !request.replace) {
        io.err << "quiravo-cli: a pasta " << out.path() << " já tem " << present.join(QStringLiteral(", "))
               << "; nada foi gravado (use --substituir para substituir)\n";
        return Failure;
    }

    batch::BatchProgress progress;
    progress.warning = [&io](const QString &code, const QString &warning) {
        io.err << code << ": " << warning << "\n";
    };
    progress.employeeDone = [&io](int index, int total, const batch::BatchRow &row, bool complete) {
        io.err << "[" << (index + 1) << "/" << total << "] " << row.employeeCode << " " << row.name << ": "
               << (complete ? QStringLiteral("ok") : QStringLiteral("%1 pendência(s)").arg(row.findings.size()))
               << (row.files.isEmpty() ? QString() : QStringLiteral(" (") + row.files.join(QStringLiteral(", ")) + ")")
               << "\n";
        io.err.flush();
    };
    const core::Outcome<batch::BatchResult> ran = batch::runMonthBatch(*base.session, request, dismissals, progress);
    if (ran.refused())
        return exitCode(io, ran);
    const batch::BatchResult &result = ran.value();

    const QString summaryPath = out.filePath(QString::fromLatin1(batch::kSummaryFile));
    core::OutputFile summary(summaryPath);
    if (!summary.open() || summary.write(batch::batchSummaryText(result.rows, esocial)) < 0 || !summary.commit()) {
        io.err << "quiravo-cli: " << summary.errorString() << "\n";
        return Failure;
    }
    io.out << "lote " << month << ": " << dismissals.size() << " funcionário(s) desligado(s), " << result.complete
           << " completo(s), " << (dismissals.size() - result.complete) << " com pendências; resumo em " << summaryPath
           << "\n";
    return exitCode(io, ran);
}

}  // namespace cli
