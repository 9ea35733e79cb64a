#pragma once

#include "Settings.h"

#include "payroll/Dataset.h"

#include <QObject>

#include <optional>

namespace shell {

// The values every window reads at the moment it runs, never copies: the
// current company folder (the folder of QFilial), the chosen branch (the
// current row of QFilial) and the current employee (the current row of
// QFunc). One per program; the main window owns it and every page and
// window reaches it through its WindowHost.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(Settings settings, QObject *parent = nullptr);
    ~Session() override;

    const Settings &settings() const { return m_settings; }

    payroll::Query &QFilial() { return m_filial; }
    payroll::Query &QFunc() { return m_func; }

    // Empty until a base is chosen.
    QString companyFolder() const { return m_filial.folder(); }

    // Chooses the company base as the login does (the window's and the
    // command line's one way): QFilial reopened on `folder` and positioned
    // on the branch named `branchName`, QFunc closed until the employee
    // list opens. False when no branch has that name (QFilial then stays on
    // its first row). Throws payroll::DatabaseError when the branches
    // cannot be read.
    bool chooseBase(const QString &folder, const QString &branchName);
    // Copies the reference tables shipped beside the program into the
    // chosen company folder when it lacks them; why a copy failed, or empty.
    QString installReferenceTables() const;

    // AbrirQueryFuncionario on QFunc, then tells the lists showing it.
    void AbrirQueryFuncionario(const QString &filtroCodigo, const QString &filtroNome, const QString &campoOrdem);
    // Opens QFunc again with the filters and order of the last
    // AbrirQueryFuncionario, so that a change to CADFUN shows, and keeps the
    // same employee current; when that employee is no longer listed, the
    // first row is. Nothing happens before the list was first opened.
    void reopenEmployees();

    // Whoever reopens or moves QFunc by other means calls this so that the
    // lists showing it follow.
    void notifyEmployeesChanged() { emit employeesChanged(); }
    void notifyBranchChanged() { emit branchChanged(); }

signals:
    void employeesChanged();
    void branchChanged();

private:
    struct ListFilters {
        QString codigo;
        QString nome;
        QString ordem;
    };

    void openEmployees(const QString &keepCodfun);

    Settings m_settings;
    payroll::Query m_filial;
    payroll::Query m_func;
    std::optional<ListFilters> m_listFilters;  // of the last AbrirQueryFuncionario
};

}  // namespace shell
