#include "report/Painter.h"
#include "report/PdfOutput.h"
#include "report/TextLayout.h"
#include "report/ui/ReportPreview.h"

#include "core/Messages.h"
#include "support/PdfText.h"
#include "support/QStringPrinter.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

Document sample()
{
    Document doc;
    for (int p = 1; p <= 2; ++p) {
        Page page;
        TextStyle style;
        style.font.pointSize = 12;
        page.items.append(Item::rectItem(QRectF(10, 10, 190, 30), QColor(), 0.3));
        page.items.append(textItem(QRectF(10, 10, 190, 30), QStringLiteral("RESCISÃO página %1").arg(p), style));
        doc.pages.append(page);
    }
    return doc;
}

TEST(ReportOutput, PdfHoldsEveryPageAsText)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("termo.pdf"));
    ASSERT_EQ(writePdf(sample(), file, QStringLiteral("Termo")), QString());
    const QString text = pdfText(file, PdfTextMode::Layout);
    EXPECT_TRUE(text.contains(QStringLiteral("RESCISÃO página 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RESCISÃO página 2")));
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);  // one form feed per page
    // Only the PDF is left in the folder: the temporary file was renamed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("termo.pdf")});
}

TEST(ReportOutput, PdfToAFolderIsRefusedAndWritesNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("pasta"));
    QDir().mkpath(target);
    const QString error = writePdf(sample(), target);
    EXPECT_TRUE(error.contains(target)) << error.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// The same page painted at two resolutions puts its ink in the same place:
// layout is fixed before drawing.
TEST(ReportOutput, PaintingScalesWithTheDevice)
{
    const Page page = sample().pages.first();
    const auto inkBox = [&page](double dotsPerMm) {
        QImage image(qRound(210 * dotsPerMm), qRound(297 * dotsPerMm), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintPage(painter, page, dotsPerMm);
        painter.end();
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return QRectF(box.x() / dotsPerMm, box.y() / dotsPerMm, box.width() / dotsPerMm, box.height() / dotsPerMm);
    };
    const QRectF coarse = inkBox(4);
    const QRectF fine = inkBox(8);
    EXPECT_NEAR(coarse.left(), 10, 0.5);
    EXPECT_NEAR(coarse.top(), 10, 0.5);
    EXPECT_NEAR(coarse.right(), fine.right(), 0.5);
    EXPECT_NEAR(coarse.bottom(), fine.bottom(), 0.5);
}

TEST(ReportOutput, PreviewOffersPdfExport)
{
    core::ScriptedMessages boxes;
    std::unique_ptr<QPrintPreviewDialog> dialog(
        ui::createPreview(nullptr, sample(), QStringLiteral("Termo"), boxes, QStringLiteral("termo.pdf")));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->findChild<QAction *>(QStringLiteral("actionExportPdf")));
    EXPECT_EQ(dialog->printer()->pageLayout().fullRectPoints().size(), QPageSize(QPageSize::A4).sizePoints());
}

}  // namespace
