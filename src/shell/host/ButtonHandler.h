#pragma once

#include <functional>

class QAbstractButton;

namespace shell {

// Connects a button's click to a handler run through core::runHandler(): a
// failure inside it is shown in an error box, not lost.
void onClick(QAbstractButton *button, std::function<void()> handler);

}  // namespace shell
