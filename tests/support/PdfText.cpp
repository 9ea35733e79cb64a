#include "PdfText.h"

#include <QProcess>
#include <QStandardPaths>

bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString pdfText(const QString &pdf, PdfTextMode mode)
{
    if (!havePdfToText())
        return {};
    QProcess process;
    process.start(
        QStringLiteral("pdftotext"),
        {mode == PdfTextMode::Raw ? QStringLiteral("-raw") : QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pdfPageTexts(const QString &pdf)
{
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    // pdftotext ends every page with a form feed: the last piece is no page.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}
