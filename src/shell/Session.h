#pragma once

#include "Settings.h"

#include "payroll/Dataset.h"

#include <QObject>

namespace shell {

// The values every window reads at the moment it runs, never copies: the
// current company folder (the folder of QFilial), the chosen branch (the
// current row of QFilial) and the current employee (the current row of
// QFunc). One per program; the main window owns it and later windows reach
// it through Session::current() or the main window.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(Settings settings, QObject *parent = nullptr);
    ~Session() override;

    // The session of the running program (the last one created and alive).
    static Session *current();

    const Settings &settings() const { return m_settings; }

    payroll::Query &QFilial() { return m_filial; }
    payroll::Query &QFunc() { return m_func; }

    // Empty until a base is chosen.
    QString companyFolder() const { return m_filial.folder(); }

    // AbrirQueryFuncionario on QFunc, then tells the lists showing it.
    void AbrirQueryFuncionario(const QString &filtroCodigo, const QString &filtroNome, const QString &campoOrdem);

    // Whoever reopens or moves QFunc by other means calls this so that the
    // lists showing it follow.
    void notifyEmployeesChanged() { emit employeesChanged(); }
    void notifyBranchChanged() { emit branchChanged(); }

signals:
    void employeesChanged();
    void branchChanged();

private:
    Settings m_settings;
    payroll::Query m_filial;
    payroll::Query m_func;
};

}  // namespace shell
