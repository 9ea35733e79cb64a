#pragma once

#include "core/Messages.h"

#include <functional>

class QAbstractButton;

namespace shell {

// The message and input boxes of the screen, over the active window.
class QtMessages : public core::Messages {
public:
    void error(const QString &text) override;
    bool question(const QString &text) override;
    void information(const QString &text) override;
    QString input(const QString &title, const QString &prompt, const QString &proposed) override;
};

// Connects a button's click to a handler run through core::runHandler(): a
// failure inside it is shown in an error box, not lost.
void onClick(QAbstractButton *button, std::function<void()> handler);

}  // namespace shell
