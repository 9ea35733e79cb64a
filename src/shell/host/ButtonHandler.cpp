#include "ButtonHandler.h"

#include "core/Messages.h"

#include <QAbstractButton>

namespace shell {

void onClick(QAbstractButton *button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [handler = std::move(handler)] { core::runHandler(handler); });
}

}  // namespace shell
