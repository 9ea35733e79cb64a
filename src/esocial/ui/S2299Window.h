#pragma once

#include "termination/CaseInputs.h"
#include "termination/CaseLoader.h"

namespace shell {
class WindowHost;
}

namespace esocial::ui {

inline constexpr char kTitle[] = "Gerar eSocial (S-2299)";

// "Gerar eSocial (S-2299)" of the case page, over the host: proposes the
// file <CODFUN>-S2299.xml in the output folder, asks the payroll kinds as
// the TRCT does, and the certificate's password (or, with no certificate
// in the settings, whether to write the event unsigned), writes the event
// and tells the operator what came of it through the host's boxes.
void generateS2299(shell::WindowHost &host, const termination::CaseInputs &inputs,
                   const termination::LoadedCase &loaded);

}  // namespace esocial::ui
