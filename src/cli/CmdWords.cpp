#include "Commands.h"

namespace cli {
int runWords(const QStringList &, Io &) { return Failure; }
}
