#include "core/Locale.h"

// Every test of this executable reads and writes regional texts as pt_BR.
namespace {
const bool pinned = [] {
    core::setRegionalLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return true;
}();
}  // namespace
