#pragma once

#include "core/Messages.h"

namespace shell {

// The message and input boxes of the screen, over the active window.
class QtMessages : public core::Messages {
public:
    void error(const QString &text) override;
    bool question(const QString &text) override;
    void information(const QString &text) override;
    QString input(const QString &title, const QString &prompt, const QString &proposed) override;
    QString secret(const QString &title, const QString &prompt) override;
};

}  // namespace shell
