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
