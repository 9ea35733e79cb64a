#include "ReportPreview.h"

#include "core/Messages.h"
#include "report/Painter.h"
#include "report/PdfOutput.h"

#include <QAction>
#include <QFileDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace report::ui {

namespace {

// Every page on `printer` (set up by the dialog), the paper's corner as the origin.
void printDocument(const Document &document, QPrinter &printer)
{
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    for (int i = 0; i < document.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        paintPage(painter, document.pages.at(i));
    }
    painter.end();
}

}  // namespace

QPrintPreviewDialog *createPreview(QWidget *parent, const Document &document, const QString &title,
                                   core::Messages &messages, const QString &suggestedPdfName)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    const QSizeF size = document.isEmpty() ? QSizeF(210, 297) : document.pages.first().size;
    printer->setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
    printer->setFullPage(true);
    printer->setDocName(title);

    auto *dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setObjectName(QStringLiteral("ReportPreview"));
    dialog->setWindowTitle(title);
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    // The printer lives as long as the dialog.
    QObject::connect(dialog, &QObject::destroyed, dialog, [printer] { delete printer; });
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [document](QPrinter *target) { printDocument(document, *target); });

    if (QToolBar *toolbar = dialog->findChild<QToolBar *>()) {
        toolbar->addSeparator();
        QAction *pdf = toolbar->addAction(QStringLiteral("PDF"));
        pdf->setObjectName(QStringLiteral("actionExportPdf"));
        pdf->setToolTip(QStringLiteral("Exportar para PDF"));
        QObject::connect(pdf, &QAction::triggered, dialog, [dialog, document, title, suggestedPdfName, &messages] {
            const QString fileName = QFileDialog::getSaveFileName(
                dialog, QStringLiteral("Exportar para PDF"), suggestedPdfName, QStringLiteral("Arquivos PDF (*.pdf)"));
            if (fileName.isEmpty())
                return;
            const QString error = writePdf(document, fileName, title);
            if (!error.isEmpty())
                messages.error(error);
        });
    }
    return dialog;
}

void showPreview(QWidget *parent, const Document &document, const QString &title, core::Messages &messages,
                 const QString &suggestedPdfName)
{
    QPrintPreviewDialog *dialog = createPreview(parent, document, title, messages, suggestedPdfName);
    dialog->exec();
    delete dialog;
}

}  // namespace report::ui
