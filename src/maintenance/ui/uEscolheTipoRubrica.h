#pragma once

#include "maintenance/PayItemCodes.h"

#include <QButtonGroup>
#include <QDialog>

namespace maintenance::ui {

// "Escolha o tipo da Rubrica :": the kind of a new Homolognet code. It has
// no close box and is left only through "Confirma".
class TfoEscolheTipoRubrica : public QDialog {
    Q_OBJECT
public:
    explicit TfoEscolheTipoRubrica(QWidget *parent = nullptr);

    void setKind(CodeKind kind);
    CodeKind kind() const;

protected:
    void reject() override;  // Esc does not leave

private:
    QButtonGroup m_tipo;
};

}  // namespace maintenance::ui
