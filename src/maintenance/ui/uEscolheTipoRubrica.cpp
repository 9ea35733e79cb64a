#include "uEscolheTipoRubrica.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace maintenance::ui {

TfoEscolheTipoRubrica::TfoEscolheTipoRubrica(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("foEscolheTipoRubrica"));
    setWindowTitle(QStringLiteral("Escolha o tipo da Rubrica :"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *group = new QGroupBox(QStringLiteral("Tipo de Rubrica :"));
    group->setObjectName(QStringLiteral("RgTipoRubrica"));
    auto *items = new QVBoxLayout(group);
    const char *const captions[] = {
        "Oficial (Tabela fornecida pelo MTE - Codigo de 001 a 099)",
        "Externa (Aplicativo do Cliente - Codigo de 100 a 299)",
        "Descontos (Aplicativo do Cliente - Codigo de 300 a 499)",
    };
    for (int i = 0; i < 3; ++i) {
        auto *item = new QRadioButton(QString::fromUtf8(captions[i]));
        item->setObjectName(QStringLiteral("RgTipoRubrica%1").arg(i));
        m_tipo.addButton(item, i);
        items->addWidget(item);
    }
    auto *confirma = new QPushButton(QStringLiteral("Confirma"));
    confirma->setObjectName(QStringLiteral("btnConfirma"));
    connect(confirma, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(confirma);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setKind(CodeKind::Externa);
}

void TfoEscolheTipoRubrica::setKind(CodeKind kind)
{
    m_tipo.button(int(kind))->setChecked(true);
}

CodeKind TfoEscolheTipoRubrica::kind() const
{
    return CodeKind(m_tipo.checkedId());
}

void TfoEscolheTipoRubrica::reject() { }

}  // namespace maintenance::ui
