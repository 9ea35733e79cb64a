#pragma once

#include "WindowHost.h"

#include <QString>

#include <functional>
#include <map>

namespace shell {

// Opens a window of a subsystem over the host, e.g. a dialog parented to
// host.mainWindow() and run modally.
using OpenWindow = std::function<void(WindowHost &host)>;

// The caption of the action's button, without its leading blanks.
QString actionCaption(WindowAction action);
// What the operator is told when no window is registered for the action.
QString notAvailableMessage(WindowAction action);

// Which window each action opens. The program registers the windows of the
// subsystems' window libraries once at start; an action without one tells
// the operator so instead of doing nothing.
class WindowRoutes {
public:
    void set(WindowAction action, OpenWindow open);  // an empty function unregisters
    bool has(WindowAction action) const;
    void open(WindowAction action, WindowHost &host) const;

private:
    std::map<WindowAction, OpenWindow> m_routes;
};

}  // namespace shell
