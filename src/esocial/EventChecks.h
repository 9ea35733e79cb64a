#pragma once

#include "Event.h"

#include <QStringList>

namespace esocial {

// The event's values against the patterns, lengths and ranges of the
// official schema, before anything is written: one message per value that
// breaks a rule, naming the element and the rule.
QStringList checkEvent(const S2299 &event);

}  // namespace esocial
