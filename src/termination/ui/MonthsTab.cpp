#include "termination/ui/MonthsTab.h"

#include "termination/CaseTables.h"
#include "termination/ui/CaseWidgets.h"
#include "termination/ui/TableGrid.h"

#include "core/Messages.h"
#include "shell/DatasetModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace termination::ui {

namespace {

// The columns of DBGrid6, as the month query names them.
const QVector<shell::ListColumn> &entryColumns()
{
    static const QVector<shell::ListColumn> columns = {
        {"OCORRANO", "OCORRANO"},
        {"OCORRMES", "OCORRMES"},
        {"TIPOFOLHA", "TIPOFOLHA"},
        {"HCODIGO", "HCODIGO"},
        {"CODFUN", "CODFUN"},
        {"REFER", "REFER"},
        {"VALOR", "VALOR"},
        {"HNOME", "HNOME"},
        {"HOMOLOGNET", "HOMOLOGNET"},
        {"Rubrica_Valor", "Rubrica_Valor"},
        {"Rubrica_Desc", "Rubrica_Desc"},
        {"Rubrica_Qtd", "Rubrica_Qtd"},
        {"Rubrica_VlrBaseCalc", "Rubrica_VlrBaseCalc"},
        {"Rubrica_Oficial", "Rubrica_Oficial"},
        {"Rubrica_Desconto", "Rubrica_Desconto"},
        {"Rubrica_Percentual", "Rubrica_Percentual"},
        {"NaoOfic_IncIRRF", "NaoOfic_IncIRRF"},
        {"NaoOfic_IncINSS", "NaoOfic_IncINSS"},
        {"NaoOfic_IncFGTS", "NaoOfic_IncFGTS"},
        {"NaoOfic_IntAVISOPREV", "NaoOfic_IntAVISOPREV"},
        {"NaoOfic_Int13", "NaoOfic_Int13"},
        {"NaoOfic_IntFERIAS", "NaoOfic_IntFERIAS"},
    };
    return columns;
}

// Item i of the code radio groups stores the code "i+1".
int itemOfCode(const QString &code)
{
    bool ok = false;
    const int n = code.toInt(&ok);
    return ok && n >= 1 && n <= 3 ? n - 1 : -1;
}

}  // namespace

MonthsTab::MonthsTab(CaseTables &tables, payroll::Query &QDadosSalarios, QWidget *parent)
    : QWidget(parent), m_tables(tables)
{
    core::MemTable &months = tables.JvDadosFinaceiros;
    DBGrid5 = createTableGrid(QStringLiteral("DBGrid5"), months,
                              {{QStringLiteral("MesAno"), QStringLiteral("Mes / Ano")},
                               {QStringLiteral("FormacaoSalario"), QStringLiteral("Formacao Salario")},
                               {QStringLiteral("CalcFormacaoSalario"), QStringLiteral("Desc Formação Salario")},
                               {QStringLiteral("TipoSalario"), QStringLiteral("Tipo Salario")},
                               {QStringLiteral("CalcTipoSalario"), QStringLiteral("Desc Tipo Salario")}},
                              this);

    DBRadioGroup1 = new RadioGroup(
        QStringLiteral("Formação do Salário :"),
        {QStringLiteral("1 - Fixo"), QStringLiteral("2 - Variavel"), QStringLiteral("3 - Fixo + Variavel")}, this);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup2 = new RadioGroup(
        QStringLiteral("Tipo de Salário Fixo :"),
        {QStringLiteral("1 - Hora"), QStringLiteral("2 - Mensal"), QStringLiteral("3 - Diario")}, this);
    DBRadioGroup2->setObjectName(QStringLiteral("DBRadioGroup2"));
    DBEdit15 = new QLineEdit(this);
    DBEdit15->setObjectName(QStringLiteral("DBEdit15"));
    DBEdit15->setReadOnly(true);
    DBEdit15->setMaximumWidth(90);
    btnRubricasMes = new QPushButton(QStringLiteral("Ver Dados"), this);
    btnRubricasMes->setObjectName(QStringLiteral("btnRubricasMes"));

    auto *monthLine = new QHBoxLayout;
    monthLine->addWidget(new QLabel(QStringLiteral("Mes / Ano"), this));
    monthLine->addWidget(DBEdit15);
    monthLine->addWidget(btnRubricasMes);
    monthLine->addStretch();
    auto *codes = new QVBoxLayout;
    codes->addLayout(monthLine);
    codes->addWidget(DBRadioGroup1);
    codes->addWidget(DBRadioGroup2);
    codes->addStretch();

    auto *upper = new QWidget(this);
    auto *upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(DBGrid5, 3);
    upperLayout->addLayout(codes, 2);

    DBGrid6 = new QTableView(this);
    DBGrid6->setObjectName(QStringLiteral("DBGrid6"));
    m_entries = new shell::DatasetModel(QDadosSalarios, entryColumns(), DBGrid6);
    DBGrid6->setModel(m_entries);
    DBGrid6->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid6->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid6->verticalHeader()->setDefaultSectionSize(DBGrid6->fontMetrics().height() + 8);
    DBGrid6->setAlternatingRowColors(true);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(upper);
    splitter->addWidget(DBGrid6);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    connect(DBRadioGroup1, &RadioGroup::clicked, this,
            [this](int item) { storeCode(QStringLiteral("FormacaoSalario"), item); });
    connect(DBRadioGroup2, &RadioGroup::clicked, this,
            [this](int item) { storeCode(QStringLiteral("TipoSalario"), item); });
    connect(&months, &core::MemTable::reset, this, &MonthsTab::showCurrentMonth);
    connect(&months, &core::MemTable::currentRowChanged, this, &MonthsTab::showCurrentMonth);
    connect(&months, &core::MemTable::rowChanged, this, &MonthsTab::showCurrentMonth);
    connect(&months, &core::MemTable::rowInserted, this, &MonthsTab::showCurrentMonth);
    showCurrentMonth();
}

void MonthsTab::showMonthEntries()
{
    m_entries->reload();
    DBGrid6->resizeColumnsToContents();
}

void MonthsTab::showCurrentMonth()
{
    const core::MemTable &months = m_tables.JvDadosFinaceiros;
    const bool hasRow = months.isOpen() && months.currentRow() >= 0 && months.currentRow() < months.rowCount();
    DBEdit15->setText(hasRow ? months.text(QStringLiteral("MesAno")) : QString());
    DBRadioGroup1->setItemIndex(hasRow ? itemOfCode(months.text(QStringLiteral("FormacaoSalario"))) : -1);
    DBRadioGroup2->setItemIndex(hasRow ? itemOfCode(months.text(QStringLiteral("TipoSalario"))) : -1);
    DBRadioGroup1->setEnabled(hasRow);
    DBRadioGroup2->setEnabled(hasRow);
}

void MonthsTab::storeCode(const QString &field, int item)
{
    core::runHandler([&] {
        core::MemTable &months = m_tables.JvDadosFinaceiros;
        if (months.isEmpty())
            return;
        months.setValue(field, QString::number(item + 1));
        months.post();
    });
}

}  // namespace termination::ui
