#pragma once

class QWidget;

namespace core {
class Messages;
}

namespace shell {

class Session;

// The windows the host opens when their button is clicked. Each one comes
// from its subsystem's window library and is registered at start (see
// WindowRoutes).
enum class WindowAction {
    EmployeeEditor,    // "Editar Funcionario" of the employee page
    PayItemRelations,  // "Tab Relacionamento" of the employee page
    Dirf,              // "  Gerar Dirf" of the employee page
    Trct,              // "  Termo Rescisão" of the case page
    EsocialS2299,      // "Gerar eSocial (S-2299)" of the case page
    ChangeHistory,     // "Histórico de alterações" of the employee page
};

// What every page and window takes from the main window that opens it. A
// window reads the session when it runs and never keeps copies, so it
// always sees the base, branch and employee chosen now. Implemented by the
// main window TfoQuiravo; tests implement it with a double.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The company folder, the chosen branch (QFilial), the employee list
    // (QFunc: its current row is the current employee) and the settings.
    // After a window changes CADFUN it calls session().reopenEmployees(),
    // which keeps the list's filters and its current employee.
    virtual Session &session() = 0;

    // One page of the main window at a time.
    virtual void showEmployeePage() = 0;
    virtual void showCasePage() = 0;

    // Opens the window registered for the action, or tells the operator
    // that the function is not available.
    virtual void openWindow(WindowAction action) = 0;

    // The operator's message and input boxes.
    virtual core::Messages &messages() = 0;

    // The parent of modal windows. Closing it ends the program.
    virtual QWidget *mainWindow() = 0;
};

}  // namespace shell
