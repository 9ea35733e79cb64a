#pragma once

#include "trct/TrctGathering.h"
#include "trct/TrctPreview.h"
#include "trct/TrctSummary.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class QGroupBox;
class QTableWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace core {
class Messages;
}

namespace trct {
class TrctDataSet;
}

namespace trct::ui {

class TrctFieldEdit;

// Draws the chosen layout in a print preview over `parent`.
using ShowPreview = std::function<void(QWidget *parent, const TrctDataSet &data, const TrctSummary &summary,
                                       const PreviewRequest &request)>;

// "Lumera - Ver Termo de Rescisão do Contrato de Trabalho :": the gathered
// record for the operator to check and correct, the quantities the printed
// line names show, the layout, and the preview. Every edit box edits the
// record of the data set, which belongs to the main window.
class TfoTermoRescContTrabalho : public QDialog {
    Q_OBJECT
public:
    TfoTermoRescContTrabalho(TrctDataSet &data, core::Messages &messages, QString helpHost, ShowPreview preview,
                             QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabRelFortes = nullptr;
    QLabel *LabelValorExtenso = nullptr;
    QRadioButton *RgModelo_Normal = nullptr;
    QRadioButton *RgModelo_Resumido = nullptr;
    QPushButton *Btn_VisualizarTRCT = nullptr;
    QPushButton *JvXPButton1 = nullptr;  // "  Ajuda"
    QPushButton *JvXPButton4 = nullptr;  // "   Sair"
    QLineEdit *TotalVerbas = nullptr;
    QLineEdit *TotalDescontos = nullptr;
    QLineEdit *ValorLiquido = nullptr;
    QGroupBox *UnrelatedBox = nullptr;  // entries of the month with no TRCT line
    QTableWidget *UnrelatedTable = nullptr;

    TrctFieldEdit *fieldEdit(const QString &field) const { return m_edits.value(field); }
    QWidget *quantityInput(const QString &name) const { return m_quantities.value(name); }
    // The vacation period beside line 66, as the gathering proposes it.
    void setVacationPeriod(const QString &start, const QString &end);
    // What the payroll holds that the form leaves to the operator: the
    // amounts of lines 67 and 117, proposed beside their lines ("da folha,
    // confirme") and added only when accepted, and the entries of the month
    // with no TRCT line, listed under the lines.
    void setPayrollLeftovers(const QVector<OperatorProposal> &proposals, const QVector<UnrelatedEntry> &unrelated);
    // The operator accepts the payroll's amount of line 67 or 117.
    void acceptProposal(const QString &field);
    QWidget *proposalBox(const QString &field) const { return m_proposalBoxes.value(field); }

    Model model() const;
    OperatorInputs operatorInputs() const;  // as the inputs hold them now
    const TrctSummary &summary() const { return m_summary; }
    // The address the help button opens, and how it is opened (the desktop's
    // browser; false when none could be started).
    QUrl helpUrl() const;
    void setUrlOpener(std::function<bool(const QUrl &)> opener) { m_openUrl = std::move(opener); }

public slots:
    void Btn_VisualizarTRCTClick();
    void JvXPButton1Click();
    void JvXPButton4Click();

private:
    void buildWindow();
    QWidget *buildIdentificationTab();
    QWidget *buildContractTab();
    QWidget *buildValuesTab();
    QWidget *buildLinesColumn(const QString &heading, bool earnings);
    QWidget *buildTotalsBar();
    QWidget *buildProposal(const QString &field);
    QWidget *buildUnrelatedBox();
    QWidget *buildButtonBar();
    TrctFieldEdit *addFieldEdit(const QString &field);
    QWidget *addQuantityInput(const QString &name);
    void refreshTotals();

    TrctDataSet &m_data;
    core::Messages &m_messages;
    QString m_helpHost;
    ShowPreview m_preview;
    TrctSummary m_summary;
    QHash<QString, TrctFieldEdit *> m_edits;
    QHash<QString, QWidget *> m_quantities;
    QHash<QString, QWidget *> m_proposalBoxes;
    QHash<QString, OperatorProposal> m_proposals;
    std::function<bool(const QUrl &)> m_openUrl;
};

}  // namespace trct::ui
