#pragma once

// The text of a PDF as poppler's pdftotext reads it, to check what a
// written PDF holds.

#include <QString>
#include <QStringList>

// Whether pdftotext (Debian's poppler-utils) is installed.
bool havePdfToText();

// The text of `pdf`: in drawing order (a caption broken over lines reads
// whole), or with `layout` as the page lays it out. Empty when pdftotext is
// missing or fails.
enum class PdfTextMode { Raw, Layout };
QString pdfText(const QString &pdf, PdfTextMode mode = PdfTextMode::Raw);

// The text of each page of `pdf`, in drawing order; empty when pdftotext is
// missing or fails.
QStringList pdfPageTexts(const QString &pdf);
