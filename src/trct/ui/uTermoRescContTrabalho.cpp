#include "uTermoRescContTrabalho.h"

#include "TrctFieldEdit.h"

#include "trct/TrctDataSet.h"

#include "core/Messages.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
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
    TotalVerbas->setText(m_data.displayText(QString::fromLatin1(kTotalEarnings)));
    TotalDescontos->setText(m_data.displayText(QString::fromLatin1(kTotalDeductions)));
    ValorLiquido->setText(m_data.displayText(QString::fromLatin1(kNetAmount)));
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
    QDesktopServices::openUrl(helpUrl());
}

void TfoTermoRescContTrabalho::JvXPButton4Click()
{
    close();
}

}  // namespace trct::ui
