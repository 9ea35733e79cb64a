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
        if (request.model == Model::Resumido) {
            report::ui::showPreview(parent, buildResumidoReport(data, summary, request.title), request.title, messages,
                                    pdfNameOf(data));
            return;
        }
        const QString file = normalTemplatePath();
        const NormalReport normal = buildNormalReport(file, data, request.title);
        if (!normal.refusal.isEmpty())
            messages.error(normal.refusal);
        const QString ignored = normal.ignored.summary(file);
        if (!ignored.isEmpty())
            messages.information(ignored);
        report::ui::showPreview(parent, normal.document, request.title, messages, pdfNameOf(data));
    };
}

}  // namespace trct::ui
