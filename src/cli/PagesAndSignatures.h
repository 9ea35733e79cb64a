#pragma once

#include "esocial/EventSigner.h"
#include "trct/TrctPreview.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace cli {

// What draws pages (the GUI side of Qt) and what signs events (xmlsec and
// OpenSSL): the libraries that take most of a start of the program. Only
// quiravo-cli-completo links them (PagesAndSignatures.cpp, with the
// informe command). quiravo-cli hands every command line that draws or
// signs to quiravo-cli-completo before it runs anything, and links
// WithoutPagesAndSignatures.cpp, where each of these fails with the reason.

// Writes the chosen TRCT layout as PDF (trct::writeTrctPdf).
trct::PdfWriter trctPdfWriter();

// The company's certificate, opened to sign (esocial::SigningCertificate);
// nullptr with `refusal` set when it does not open.
std::unique_ptr<esocial::EventSigner> openCertificate(const QString &pfxPath, const QByteArray &password,
                                                      QString &refusal);

// The program beside this one that draws and signs.
inline constexpr char kCompleteProgram[] = "quiravo-cli-completo";

}  // namespace cli
