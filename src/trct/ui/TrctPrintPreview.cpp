#include "TrctPrintPreview.h"

#include "trct/TrctDataSet.h"
#include "trct/TrctReports.h"

#include "core/Messages.h"
#include "report/ui/ReportPreview.h"

namespace trct::ui {

namespace {

QString pdfNameOf(const TrctDataSet &data)
{
    const QString name = data.displayText(QStringLiteral("11_EmpregadoNome")).simplified();
    return name.isEmpty() ? QStringLiteral("TRCT.pdf") : QStringLiteral("TRCT - %1.pdf").arg(name);
}

}  // namespace

ShowPreview printPreview(core::Messages &messages)
{
    return [&messages](QWidget *parent, const TrctDataSet &data, const TrctSummary &summary,
                       const PreviewRequest &request) {
        const QString file = normalTemplatePath();
        const core::Outcome<TrctDocument> built = buildTrctDocument(request.model, data, summary, request.title, file);
        // A refused template still opens the preview, empty, as a missing one does.
        if (built.refused())
            messages.error(built.refusal());
        const TrctDocument document = built.refused() ? TrctDocument() : built.value();
        const QString ignored = document.ignored.summary(file);
        if (!ignored.isEmpty())
            messages.information(ignored);
        report::ui::showPreview(parent, document.document, request.title, messages, pdfNameOf(data));
    };
}

}  // namespace trct::ui
