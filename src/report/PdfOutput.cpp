#include "PdfOutput.h"

#include "Painter.h"

#include "core/OutputFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace report {

namespace {

QPageLayout layoutFor(const Page &page)
{
    return QPageLayout(QPageSize(page.size, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
}

}  // namespace

QString writePdf(const Document &document, const QString &fileName, const QString &title)
{
    core::OutputFile file(fileName);
    if (!file.open())
        return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("Quiravo"));
        writer.setTitle(title);
        writer.setPageLayout(layoutFor(document.isEmpty() ? Page() : document.pages.first()));
        QPainter painter;
        if (!painter.begin(&writer))
            return QStringLiteral("Não foi possível gravar \"%1\": o PDF não pôde ser iniciado; nada foi gravado")
                .arg(fileName);
        for (int i = 0; i < document.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(document.pages.at(i)));
                writer.newPage();
            }
            paintPage(painter, document.pages.at(i));
        }
        painter.end();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

}  // namespace report
