#include "RecipientPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace dirf::ui {

namespace {

// The official table of the relation between payer and recipient.
const QStringList &relationItems()
{
    static const QStringList items = {
        QStringLiteral("03 - Cônjuge/Companheiro(a)"),
        QStringLiteral("04 - Filho(a)"),
        QStringLiteral("06 - Enteado(a)"),
        QStringLiteral("08 - Pai/Mãe"),
        QStringLiteral("10 - Agregado/Outros"),
    };
    return items;
}

}  // namespace

RecipientPanel::RecipientPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("Alimentando (quem recebe a pensão alimentícia)"), parent)
{
    setObjectName(QStringLiteral("PAlimentando"));
    auto *row = new QHBoxLayout(this);
    eCpfAlimentando = new QLineEdit(this);
    eCpfAlimentando->setObjectName(QStringLiteral("eCpfAlimentando"));
    eCpfAlimentando->setMaxLength(11);
    eCpfAlimentando->setPlaceholderText(QStringLiteral("só os 11 dígitos"));
    eNascimentoAlimentando = new QLineEdit(this);
    eNascimentoAlimentando->setObjectName(QStringLiteral("eNascimentoAlimentando"));
    eNascimentoAlimentando->setInputMask(QStringLiteral("99/99/9999; "));
    eNomeAlimentando = new QLineEdit(this);
    eNomeAlimentando->setObjectName(QStringLiteral("eNomeAlimentando"));
    eNomeAlimentando->setMaxLength(60);
    CbxRelacaoAlimentando = new QComboBox(this);
    CbxRelacaoAlimentando->setObjectName(QStringLiteral("CbxRelacaoAlimentando"));
    CbxRelacaoAlimentando->addItems(relationItems());
    CbxRelacaoAlimentando->setCurrentIndex(-1);

    row->addWidget(new QLabel(QStringLiteral("CPF"), this));
    row->addWidget(eCpfAlimentando, 2);
    row->addWidget(new QLabel(QStringLiteral("Nascimento"), this));
    row->addWidget(eNascimentoAlimentando, 1);
    row->addWidget(new QLabel(QStringLiteral("Nome"), this));
    row->addWidget(eNomeAlimentando, 4);
    row->addWidget(new QLabel(QStringLiteral("Relação"), this));
    row->addWidget(CbxRelacaoAlimentando, 2);
}

void RecipientPanel::showFor(const QString &cpfTrabalhador, const AlimonyRecipient *kept)
{
    m_worker = cpfTrabalhador;
    eCpfAlimentando->setText(kept ? kept->cpf : QString());
    const QDate born = kept ? birthDate(kept->nascimento) : QDate();
    eNascimentoAlimentando->setText(born.isValid() ? born.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    eNomeAlimentando->setText(kept ? kept->nome : QString());
    CbxRelacaoAlimentando->setCurrentIndex(-1);
    for (int i = 0; kept && i < CbxRelacaoAlimentando->count(); ++i) {
        if (CbxRelacaoAlimentando->itemText(i).startsWith(kept->relacao + QStringLiteral(" ")))
            CbxRelacaoAlimentando->setCurrentIndex(i);
    }
}

std::optional<AlimonyRecipient> RecipientPanel::recipient() const
{
    QString birth = eNascimentoAlimentando->displayText();
    const bool blankBirth = birth.remove(QLatin1Char('/')).trimmed().isEmpty();
    if (eCpfAlimentando->text().isEmpty() && blankBirth && eNomeAlimentando->text().trimmed().isEmpty()
        && CbxRelacaoAlimentando->currentIndex() < 0)
        return std::nullopt;
    return AlimonyRecipient{m_worker, eCpfAlimentando->text().trimmed(), eNascimentoAlimentando->displayText(),
                            eNomeAlimentando->text().trimmed(), CbxRelacaoAlimentando->currentText().left(2)};
}

}  // namespace dirf::ui
