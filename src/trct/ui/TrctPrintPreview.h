#pragma once

#include "uTermoRescContTrabalho.h"

namespace trct::ui {

// The chosen layout drawn in a print preview over `parent` (print, page
// setup, zoom, PDF): "1 - Normal" from the template file beside the program,
// read afresh, "2 - Resumido" built in code. A missing template previews an
// empty report without a message; a template that cannot be used is
// reported, and what a template asks for beyond what is drawn is listed
// once, through `messages`.
ShowPreview printPreview(core::Messages &messages);

}  // namespace trct::ui
