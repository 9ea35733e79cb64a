#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableView;

namespace payroll {
class Query;
}
namespace shell {
class DatasetModel;
}

namespace termination {
class CaseTables;
}

namespace termination::ui {

class RadioGroup;

// Tab "7 - Dados Financeiros": the months grid DBGrid5 of
// JvDadosFinaceiros, the two codes of the current month ("Formação do
// Salário :" DBRadioGroup1, "Tipo de Salário Fixo :" DBRadioGroup2), its
// "Mes / Ano" (DBEdit15), "Ver Dados" (btnRubricasMes) and the grid DBGrid6
// of the month query QDadosSalarios. The actions themselves are the case
// page's handlers.
class MonthsTab : public QWidget {
    Q_OBJECT
public:
    MonthsTab(CaseTables &tables, payroll::Query &QDadosSalarios, QWidget *parent = nullptr);

    QTableView *DBGrid5 = nullptr;
    RadioGroup *DBRadioGroup1 = nullptr;
    RadioGroup *DBRadioGroup2 = nullptr;
    QLineEdit *DBEdit15 = nullptr;
    QPushButton *btnRubricasMes = nullptr;
    QTableView *DBGrid6 = nullptr;

    // DBGrid6 shows QDadosSalarios as it is now.
    void showMonthEntries();
    // The radio groups and DBEdit15 show the current month.
    void showCurrentMonth();

private:
    void storeCode(const QString &field, int item);

    CaseTables &m_tables;
    shell::DatasetModel *m_entries = nullptr;
};

}  // namespace termination::ui
