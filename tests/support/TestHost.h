#pragma once

// The one window host of the tests: a session on the settings a test
// gives, the operator's boxes scripted, a main window, and a record of the
// pages and windows asked of the host. A test hands `host` to the window
// it drives instead of implementing the interface itself.

#include "core/Messages.h"
#include "shell/Session.h"
#include "shell/host/WindowHost.h"

#include <QStringList>
#include <QVector>
#include <QWidget>

class TestHost : public shell::WindowHost {
public:
    explicit TestHost(shell::Settings settings = {}) : m_session(std::move(settings)) { }

    // Points the session at `folder` on the branch named `branch`, as the
    // login does; false when the folder has no such branch.
    bool openBase(const QString &folder, const QString &branch);
    // Then the employee list as the employee page opens it (by CPF).
    void listEmployees();

    shell::Session &session() override { return m_session; }
    void showEmployeePage() override { pagesShown << QStringLiteral("employees"); }
    void showCasePage() override { pagesShown << QStringLiteral("case"); }
    void openWindow(shell::WindowAction action) override { opened << action; }
    core::Messages &messages() override { return boxes; }
    QWidget *mainWindow() override { return &main; }

    // Installed first, so that boxes a test installs after it lie over them:
    // a window that shows through its host, not the global boxes, is seen.
    core::ScriptedMessages boxes;
    QWidget main;
    QStringList pagesShown;
    QVector<shell::WindowAction> opened;

private:
    shell::Session m_session;
};
