#include "homolognet/GenerateFile.h"

#include "homolognet/DocumentWriter.h"
#include "homolognet/Progress.h"

#include "termination/CaseTables.h"

#include "core/OutputFile.h"

#include <QFileInfo>

#include <exception>

namespace homolognet {

QString successMessage(const QString &fileName)
{
    return QStringLiteral("Arquivo gerado com sucesso...\r\r") + fileName;
}

namespace {

GenerationResult failed(GenerationResult result, const QString &message)
{
    result.status = GenerationStatus::Failed;
    result.message = message;
    return result;
}

}  // namespace

GenerationResult generateFile(HomolognetCase &c, const QString &fileName, Progress &progress,
                              const GenerationHooks &hooks)
{
    progress.resetBars(kMainSteps);
    c.tables.JvCodigosRubricasExt.close();
    c.tables.JvCodigosRubricasExt.open();
    progress.status(QStringLiteral("Iniciando Geração..."));

    GenerationResult result;
    result.validation = termination::validateCase(c.inputs, c.employer, c.shown);
    if (hooks.validated)
        hooks.validated(result.validation);
    if (result.validation.errosValidacao > 0) {
        result.status = GenerationStatus::Invalid;
        return result;
    }

    // A folder, a device or a FIFO is refused before the question, which
    // would offer to replace it.
    const QString refused = core::OutputFile::refusal(fileName);
    if (!refused.isEmpty())
        return failed(result, refused);

    if (QFileInfo::exists(fileName) && !(hooks.confirm && hooks.confirm(QString::fromUtf8(kOverwriteQuestion)))) {
        result.status = GenerationStatus::Declined;
        return result;
    }

    progress.status(QStringLiteral("Iniciando Geração... Arquivo : ") + fileName);
    progress.stepMain();

    // The old program truncated the file first, so a failure after the
    // operator agreed to replace it lost the good file. The document now goes
    // to a temporary file that replaces the old one only when complete.
    core::OutputFile file(fileName);
    if (!file.open())
        return failed(result, file.errorString());
    try {
        writeDocument(file, c, progress);
    } catch (const std::exception &e) {
        // A refused write says why in the file's own words.
        const QString why = file.hasFailed()
            ? file.errorString()
            : QStringLiteral("Erro ao gerar o arquivo \"%1\": %2").arg(fileName, QString::fromUtf8(e.what()));
        file.cancel();
        return failed(result, why);
    }
    if (!file.commit())
        return failed(result, file.errorString());

    progress.status(QStringLiteral("Arquivo gerado com sucesso : ") + fileName);
    result.status = GenerationStatus::Written;
    result.message = successMessage(fileName);
    return result;
}

}  // namespace homolognet
