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
        const TrctDocument built = buildTrctDocument(request.model, data, summary, request.title, file);
        if (!built.refusal.isEmpty())
            messages.error(built.refusal);
        const QString ignored = built.ignored.summary(file);
        if (!ignored.isEmpty())
            messages.information(ignored);
        report::ui::showPreview(parent, built.document, request.title, messages, pdfNameOf(data));
    };
}

}  // namespace trct::ui
