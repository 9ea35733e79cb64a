#include "PagesAndSignatures.h"

#include "esocial/Certificate.h"
#include "trct/TrctReports.h"

namespace cli {

trct::PdfWriter trctPdfWriter()
{
    return trct::writeTrctPdf;
}

std::unique_ptr<esocial::EventSigner> openCertificate(const QString &pfxPath, const QByteArray &password,
                                                      QString &refusal)
{
    return esocial::SigningCertificate::open(pfxPath, password, refusal);
}

}  // namespace cli
