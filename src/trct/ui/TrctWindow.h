#pragma once

#include "uTermoRescContTrabalho.h"

namespace shell {
class WindowHost;
}

namespace trct {
struct TrctSource;
}

namespace trct::ui {

// "  Termo Rescisão": gathers the case into `data` and, when the gathering
// went through, shows a new TRCT window modally over the host's main window;
// the window is destroyed when closed.
void openTermoRescisao(shell::WindowHost &host, TrctDataSet &data, const TrctSource &source,
                       const ShowPreview &preview);

}  // namespace trct::ui
