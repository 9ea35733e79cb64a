// quiravo-cli's side of PagesAndSignatures.h: it hands whatever draws or
// signs to quiravo-cli-completo first, so reaching one of these means a
// command draws or signs without declaring it.

#include "Commands.h"
#include "PagesAndSignatures.h"

#include <stdexcept>

namespace cli {

namespace {

[[noreturn]] void onlyTheCompleteProgram()
{
    throw std::logic_error(std::string("desenhar páginas e assinar eventos cabem ao ") + kCompleteProgram
                           + ", e este comando não o chamou");
}

}  // namespace

trct::PdfWriter trctPdfWriter()
{
    onlyTheCompleteProgram();
}

std::unique_ptr<esocial::EventSigner> openCertificate(const QString &, const QByteArray &, QString &)
{
    onlyTheCompleteProgram();
}

int runInforme(Args &, Io &)
{
    onlyTheCompleteProgram();
}

}  // namespace cli
