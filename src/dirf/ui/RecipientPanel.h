#pragma once

#include "dirf/ThirdParties.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;

namespace dirf::ui {

// The check panel's box for the person who receives the employee's
// alimony: the DIRF names them (INFPA) and the payroll does not hold them.
class RecipientPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit RecipientPanel(QWidget *parent = nullptr);

    // Shows the employee's recipient as kept, or empty fields.
    void showFor(const QString &cpfTrabalhador, const AlimonyRecipient *kept);
    // What is typed; nullopt while every field is empty.
    std::optional<AlimonyRecipient> recipient() const;

    QLineEdit *eCpfAlimentando = nullptr;
    QLineEdit *eNascimentoAlimentando = nullptr;
    QLineEdit *eNomeAlimentando = nullptr;
    QComboBox *CbxRelacaoAlimentando = nullptr;

private:
    QString m_worker;
};

}  // namespace dirf::ui
