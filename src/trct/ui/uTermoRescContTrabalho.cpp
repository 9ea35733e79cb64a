#include "uTermoRescContTrabalho.h"

#include "TrctFieldEdit.h"

#include "trct/TrctDataSet.h"

#include "core/Messages.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>

namespace trct::ui {

namespace {

constexpr char kHelpPath[] = "/Help/Folha/Hlp_foTermoRescContTrabalho.html";
constexpr char kBlankDate[] = "  /  /    ";

}  // namespace

TfoTermoRescContTrabalho::TfoTermoRescContTrabalho(TrctDataSet &dataSet, core::Messages &messages, QString helpHost,
                                                   ShowPreview preview, QWidget *parent)
    : QDialog(parent), m_data(dataSet), m_messages(messages), m_helpHost(std::move(helpHost)),
      m_preview(std::move(preview)), m_summary(dataSet)
{
    setObjectName(QStringLiteral("foTermoRescContTrabalho"));
    setWindowTitle(QStringLiteral("Lumera - Ver Termo de Rescisão do Contrato de Trabalho :"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowState(Qt::WindowMaximized);
    buildWindow();
    // FormCreate: the first tab shown, the report's tab hidden.
    PageControl1->setCurrentIndex(0);
    PageControl1->setTabVisible(PageControl1->indexOf(TabRelFortes), false);
    refreshTotals();
}

void TfoTermoRescContTrabalho::setVacationPeriod(const QString &start, const QString &end)
{
    static_cast<QLineEdit *>(m_quantities.value(QStringLiteral("eFeriasVencidasInicial")))->setText(start);
    static_cast<QLineEdit *>(m_quantities.value(QStringLiteral("eFeriasVencidasFinal")))->setText(end);
}

void TfoTermoRescContTrabalho::setPayrollLeftovers(const QVector<OperatorProposal> &proposals,
                                                   const QVector<UnrelatedEntry> &unrelated)
{
    m_proposals.clear();
    for (QWidget *box : std::as_const(m_proposalBoxes))
        box->hide();
    for (const OperatorProposal &proposal : proposals) {
        QWidget *box = m_proposalBoxes.value(proposal.field);
        if (!box)
            continue;
        m_proposals.insert(proposal.field, proposal);
        box->findChild<QLabel *>()->setText(
            QStringLiteral("da folha, confirme: %1").arg(proposal.amount.formatGrouped2()));
        box->findChild<QPushButton *>()->setToolTip(
            QStringLiteral("Põe na linha %1 o valor que a folha lançou no mês").arg(proposal.code));
        box->show();
    }
    UnrelatedTable->setRowCount(int(unrelated.size()));
    for (int row = 0; row < unrelated.size(); ++row) {
        const UnrelatedEntry &entry = unrelated.at(row);
        const QStringList cells = {entry.payItem, entry.description, entry.kind, entry.trctCode,
                                   entry.value.formatGrouped2()};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            if (column == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            UnrelatedTable->setItem(row, column, item);
        }
    }
    UnrelatedTable->resizeColumnsToContents();
    UnrelatedTable->setMaximumHeight(UnrelatedTable->horizontalHeader()->height()
                                     + UnrelatedTable->verticalHeader()->length() + 4);
    UnrelatedBox->setVisible(!unrelated.isEmpty());
}

void TfoTermoRescContTrabalho::acceptProposal(const QString &field)
{
    if (!m_proposals.contains(field))
        return;
    m_data.setMoney(field, m_proposals.value(field).amount);
    m_edits.value(field)->refresh();
    refreshTotals();
    QWidget *box = m_proposalBoxes.value(field);
    box->findChild<QLabel *>()->setText(QStringLiteral("da folha, aceito"));
    box->findChild<QPushButton *>()->hide();
    m_proposals.remove(field);
}

Model TfoTermoRescContTrabalho::model() const
{
    return RgModelo_Resumido->isChecked() ? Model::Resumido : Model::Normal;
}

OperatorInputs TfoTermoRescContTrabalho::operatorInputs() const
{
    OperatorInputs inputs;
    for (auto it = m_quantities.cbegin(); it != m_quantities.cend(); ++it) {
        if (const auto *box = qobject_cast<const QCheckBox *>(it.value())) {
            inputs.setInHours(box->isChecked());
            continue;
        }
        QString text = static_cast<const QLineEdit *>(it.value())->displayText();
        if (text == QLatin1String(kBlankDate))
            text.clear();  // an empty date box holds no date
        inputs.setText(it.key(), text);
    }
    return inputs;
}

QUrl TfoTermoRescContTrabalho::helpUrl() const
{
    QString host = m_helpHost;
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return QUrl(host + QLatin1String(kHelpPath));
}

void TfoTermoRescContTrabalho::refreshTotals()
{
    TotalVerbas->setText(m_data.screenText(QString::fromLatin1(kTotalEarnings)));
    TotalDescontos->setText(m_data.screenText(QString::fromLatin1(kTotalDeductions)));
    ValorLiquido->setText(m_data.screenText(QString::fromLatin1(kNetAmount)));
}

void TfoTermoRescContTrabalho::Btn_VisualizarTRCTClick()
{
    // An edit still being typed in stores its text first.
    if (auto *edit = qobject_cast<TrctFieldEdit *>(focusWidget()))
        edit->clearFocus();
    const PreviewRequest request = preparePreview(m_data, m_summary, operatorInputs(), model(), m_messages);
    LabelValorExtenso->setText(request.amountInWords);
    for (TrctFieldEdit *edit : std::as_const(m_edits))
        edit->refresh();
    if (m_preview)
        m_preview(this, m_data, m_summary, request);
}

void TfoTermoRescContTrabalho::JvXPButton1Click()
{
    if (m_helpHost.isEmpty()) {
        m_messages.error(QStringLiteral("O endereço da ajuda não está configurado (seção [Ajuda], chave Host, do "
                                        "arquivo de configuração)."));
        return;
    }
    const bool opened = m_openUrl ? m_openUrl(helpUrl()) : QDesktopServices::openUrl(helpUrl());
    if (!opened)
        m_messages.information(QStringLiteral("Não foi possível abrir o navegador. Abra a ajuda à mão, neste "
                                              "endereço:\n%1")
                                   .arg(helpUrl().toString()));
}

void TfoTermoRescContTrabalho::JvXPButton4Click()
{
    close();
}

}  // namespace trct::ui
