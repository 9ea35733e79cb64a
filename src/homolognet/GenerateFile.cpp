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

core::Outcome<Generation> generate(HomolognetCase &c, const QString &fileName, Progress &progress,
                                   const GenerationHooks &hooks)
{
    progress.resetBars(kMainSteps);
    c.tables.JvCodigosRubricasExt.close();
    c.tables.JvCodigosRubricasExt.open();
    progress.status(QStringLiteral("Iniciando Geração..."));

    Generation result;
    result.validation = termination::validateCase(c.inputs, c.employer, c.shown);
    if (hooks.validated)
        hooks.validated(result.validation);
    if (result.validation.errosValidacao > 0)
        return {result, result.validation.findings};

    // A folder, a device or a FIFO is refused before the question, which
    // would offer to replace it.
    const QString refused = core::OutputFile::refusal(fileName);
    if (!refused.isEmpty())
        return core::Refusal{refused, {}};

    if (QFileInfo::exists(fileName) && !(hooks.confirm && hooks.confirm(QString::fromUtf8(kOverwriteQuestion)))) {
        result.declined = true;
        return result;
    }

    progress.status(QStringLiteral("Iniciando Geração... Arquivo : ") + fileName);
    progress.stepMain();

    // The old program truncated the file first, so a failure after the
    // operator agreed to replace it lost the good file. The document now goes
    // to a temporary file that replaces the old one only when complete.
    core::OutputFile file(fileName);
    if (!file.open())
        return core::Refusal{file.errorString(), {}};
    try {
        writeDocument(file, c, progress);
    } catch (const std::exception &e) {
        // A refused write says why in the file's own words.
        const QString why = file.hasFailed()
            ? file.errorString()
            : QStringLiteral("Erro ao gerar o arquivo \"%1\": %2").arg(fileName, QString::fromUtf8(e.what()));
        file.cancel();
        return core::Refusal{why, {}};
    }
    if (!file.commit())
        return core::Refusal{file.errorString(), {}};

    progress.status(QStringLiteral("Arquivo gerado com sucesso : ") + fileName);
    result.message = successMessage(fileName);
    return result;
}

}  // namespace

core::Outcome<Generation> generateFile(HomolognetCase &c, const QString &fileName, Progress &progress,
                                       const GenerationHooks &hooks)
{
    return core::guarded([&] { return generate(c, fileName, progress, hooks); });
}

}  // namespace homolognet
