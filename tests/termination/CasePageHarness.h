#pragma once

// The main window with its case page, shown offscreen on a small company
// base, with the message boxes answered by a script.

#include "core/Messages.h"
#include "shell/Session.h"
#include "shell/ui/uQuiravo.h"
#include "support/ModelCheck.h"
#include "support/QStringPrinter.h"
#include "termination/ui/uCasePage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace casepage {

// A widget of the page by objectName and kind; the test fails unless there
// is exactly one.
template <typename W>
W *widget(const QObject *root, const QString &name)
{
    const QList<W *> found = root->findChildren<W *>(name);
    EXPECT_EQ(found.size(), 1) << "controls named " << name.toStdString();
    return found.value(0);
}

struct Harness {
    Harness();
    ~Harness();

    // Puts QFunc on an employee of the list, as a click in the grid does.
    void selectEmployee(const QString &codfun);
    QString programFolder() const { return program.path(); }

    QTemporaryDir base;
    QTemporaryDir program;
    core::ScriptedMessages boxes;
    std::unique_ptr<shell::Session> session;
    std::unique_ptr<shell::TfoQuiravo> window;
    termination::ui::CasePage *page = nullptr;
    ModelTesters testers;  // on the employee list, the month entries and the case tables
};

}  // namespace casepage
