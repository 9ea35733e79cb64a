#pragma once

#include "payroll/Dataset.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QWidget;

namespace shell {
class WindowHost;
class DatasetModel;
}  // namespace shell

namespace maintenance::ui {

class RelationModel;

// "Tab Relacionamento": the Homolognet code table (TabRubricas.DB) with its
// editing panel, and the relation of each payroll pay item (HISTFP) to a
// Homolognet code and a TRCT line. Every write goes through the payroll
// layer; a refusal is told through the host's messages.
class TfoEditarRubricas : public QDialog {
    Q_OBJECT
public:
    TfoEditarRubricas(shell::WindowHost &host, QWidget *parent = nullptr);
    ~TfoEditarRubricas() override;

    void btnInserirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnGravarClick();
    void btnCancelarClick();
    void ePesqCodigoHistChange(const QString &text);
    void ePesqNOMEHistChange(const QString &text);
    void Button1Click();  // "FT"

    payroll::Table &rubricas() { return TRubricas; }
    payroll::Table &historicos() { return THistoricos; }

public slots:
    void done(int result) override;  // a pending relation is stored first

private:
    QWidget *createRubricasPage();
    QWidget *createRelacionamentoPage();
    void setEditing(bool editing);
    void showRubrica();
    void reloadRubricas();
    bool storeRelationRow();  // the row the operator leaves; false after a refusal
    // A pending insert or change of a Homolognet code before closing: asks
    // to store it, discard it or go back. False when the window stays.
    bool settlePendingRubrica();
    void goToHistorico(int row);

    shell::WindowHost &m_host;
    payroll::Table TRubricas{QStringLiteral("TabRubricas.DB")};
    payroll::Table THistoricos{QStringLiteral("HISTFP.DB")};

    QTabWidget *m_pages = nullptr;
    QTableView *m_gridRubricas = nullptr;
    shell::DatasetModel *m_rubricasModel = nullptr;
    QWidget *PeditarRubricas = nullptr;
    QLineEdit *DbeCodigo = nullptr;
    QLineEdit *DbeDescricao = nullptr;
    QMap<QString, QCheckBox *> m_flags;  // by field
    QPushButton *btnInserir = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnCancelar = nullptr;

    QTableView *m_gridHistoricos = nullptr;
    RelationModel *m_relations = nullptr;
    QLineEdit *ePesqCodigoHist = nullptr;
    QLineEdit *ePesqNOMEHist = nullptr;
};

// Opens the editor modally over the main window, on the company folder.
void openEditarRubricas(shell::WindowHost &host);

}  // namespace maintenance::ui
