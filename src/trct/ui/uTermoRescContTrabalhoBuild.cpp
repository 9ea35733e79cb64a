// The widgets of the TRCT window: four tabs over a bar of three buttons.

#include "uTermoRescContTrabalho.h"

#include "TrctCaptions.h"
#include "TrctFieldEdit.h"

#include "trct/TrctDataSet.h"
#include "trct/TrctLines.h"

#include "shell/host/ButtonHandler.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace trct::ui {

namespace {

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The header fields of a tab, in record order from `first` to `last`.
QStringList headerFields(const QString &first, const QString &last)
{
    QStringList fields;
    bool inside = false;
    for (const core::FieldDef &field : recordFields()) {
        inside = inside || field.name == first;
        if (inside)
            fields << field.name;
        if (field.name == last)
            break;
    }
    return fields;
}

}  // namespace

void TfoTermoRescContTrabalho::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildIdentificationTab(), QStringLiteral("Identificação do Empregador e Trabalhador"));
    PageControl1->addTab(buildContractTab(), QStringLiteral("Contrato de Trabalho"));
    PageControl1->addTab(buildValuesTab(), QStringLiteral("Verbas Rescisórias e Deduções :"));
    TabRelFortes = new QWidget(this);
    TabRelFortes->setObjectName(QStringLiteral("TabRelFortes"));
    LabelValorExtenso = new QLabel(TabRelFortes);
    LabelValorExtenso->setObjectName(QStringLiteral("LabelValorExtenso"));
    PageControl1->addTab(TabRelFortes, QStringLiteral("Relatório"));
    layout->addWidget(PageControl1, 1);
    layout->addWidget(buildButtonBar());
}

TrctFieldEdit *TfoTermoRescContTrabalho::addFieldEdit(const QString &field)
{
    auto *edit = new TrctFieldEdit(m_data, field, m_messages, this);
    m_edits.insert(field, edit);
    connect(edit, &TrctFieldEdit::stored, this, &TfoTermoRescContTrabalho::refreshTotals);
    return edit;
}

QWidget *TfoTermoRescContTrabalho::buildIdentificationTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    const auto section = [&](const QString &title, const QStringList &fields) {
        layout->addWidget(heading(title, tab));
        auto *form = new QFormLayout;
        for (const QString &field : fields)
            form->addRow(fieldCaption(field), addFieldEdit(field));
        layout->addLayout(form);
    };
    section(QStringLiteral("IDENTIFICAÇÃO DO EMPREGADOR :"),
            headerFields(QStringLiteral("01_Empregador_CnpjCei"), QStringLiteral("09_EmpregadorCnpjObra")));
    section(QStringLiteral("IDENTIFICAÇÃO DO TRABALHADOR :"),
            headerFields(QStringLiteral("10_EmpregadoPisPasep"), QStringLiteral("20_EmpregadoNomeMae")));

    auto *model = new QGroupBox(QStringLiteral("Modelo"), tab);
    model->setObjectName(QStringLiteral("RgModelo"));
    auto *columns = new QHBoxLayout(model);
    RgModelo_Normal = new QRadioButton(QStringLiteral("1 - Normal"), model);
    RgModelo_Resumido = new QRadioButton(QStringLiteral("2 - Resumido"), model);
    RgModelo_Normal->setChecked(true);
    columns->addWidget(RgModelo_Normal);
    columns->addWidget(RgModelo_Resumido);
    layout->addWidget(model);
    layout->addStretch(1);
    return tab;
}

QWidget *TfoTermoRescContTrabalho::buildContractTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(heading(QStringLiteral("DADOS DO CONTRATO DE TRABALHO"), tab));
    auto *form = new QFormLayout;
    const QStringList shownOnly = {"22_EmpregadoCausaAfastamento", "27_EmpregadoCodAfast", "30_EmpregadoCatTrab",
                                   "DescCategoriaTrab", "DescCodAfastamento"};
    for (const QString &field :
         headerFields(QStringLiteral("21_EmpregadoTipoContrato"), QStringLiteral("32_EmpregadoCNPJeNomeEntSind"))) {
        TrctFieldEdit *edit = addFieldEdit(field);
        edit->setEnabled(!shownOnly.contains(field));
        form->addRow(fieldCaption(field), edit);
    }
    layout->addLayout(form);
    layout->addStretch(1);
    return tab;
}

QWidget *TfoTermoRescContTrabalho::addQuantityInput(const QString &name)
{
    QWidget *input = nullptr;
    if (name == QLatin1String(OperatorInputs::kHoursBox)) {
        input = new QCheckBox(quantityCaption(name), this);
    } else {
        auto *edit = new QLineEdit(this);
        if (name.startsWith(QLatin1String("eFeriasVencidas"))) {
            edit->setInputMask(QStringLiteral("00/00/0000; "));
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
        } else {
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
        }
        edit->setPlaceholderText(quantityCaption(name));
        edit->setToolTip(quantityCaption(name));
        input = edit;
    }
    input->setObjectName(name);
    m_quantities.insert(name, input);
    return input;
}

QWidget *TfoTermoRescContTrabalho::buildLinesColumn(const QString &title, bool earnings)
{
    auto *column = new QWidget(this);
    auto *grid = new QGridLayout(column);
    grid->addWidget(heading(title, column), 0, 0, 1, 3);
    int row = 1;
    for (const TrctLine &line : earnings ? earningsLines() : deductionLines()) {
        const QString field = QString::fromLatin1(line.field);
        grid->addWidget(new QLabel(fieldCaption(field), column), row, 0);
        TrctFieldEdit *edit = addFieldEdit(field);
        grid->addWidget(edit, row, 1);
        auto *inputs = new QHBoxLayout;
        for (const QString &name : quantityInputsOf(line))
            if (!m_quantities.contains(name))  // line 103.1 reads the days of line 103
                inputs->addWidget(addQuantityInput(name));
        if (field == QLatin1String("67_Rub_FeriasOutros") || field == QLatin1String("117_Desc_DescContribAssit"))
            inputs->addWidget(buildProposal(field));
        inputs->addStretch(1);
        grid->addLayout(inputs, row, 2);
        ++row;
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    return column;
}

QWidget *TfoTermoRescContTrabalho::buildProposal(const QString &field)
{
    // Hidden until the gathering finds the payroll's amount for the line.
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("proposta_") + field);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(box);
    label->setObjectName(QStringLiteral("lblProposta_") + field);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xA0, 0x40, 0x00));
    label->setPalette(palette);
    auto *accept = new QPushButton(QStringLiteral("Aceitar"), box);
    accept->setObjectName(QStringLiteral("btnAceitar_") + field);
    accept->setAutoDefault(false);
    layout->addWidget(label);
    layout->addWidget(accept);
    shell::onClick(accept, [this, field] { acceptProposal(field); });
    box->hide();
    m_proposalBoxes.insert(field, box);
    return box;
}

QWidget *TfoTermoRescContTrabalho::buildUnrelatedBox()
{
    UnrelatedBox = new QGroupBox(QStringLiteral("Lançamentos do mês sem linha do TRCT (não estão no termo: "
                                                "relacione o evento ou informe o valor na linha certa)"),
                                 this);
    UnrelatedBox->setObjectName(QStringLiteral("gbLancamentosSemLinha"));
    auto *layout = new QVBoxLayout(UnrelatedBox);
    UnrelatedTable = new QTableWidget(0, 5, UnrelatedBox);
    UnrelatedTable->setObjectName(QStringLiteral("gridLancamentosSemLinha"));
    UnrelatedTable->setHorizontalHeaderLabels({QStringLiteral("Evento"), QStringLiteral("Descrição"),
                                               QStringLiteral("Tipo folha"), QStringLiteral("Código TRCT"),
                                               QStringLiteral("Valor")});
    UnrelatedTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UnrelatedTable->verticalHeader()->hide();
    UnrelatedTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(UnrelatedTable);
    UnrelatedBox->hide();
    return UnrelatedBox;
}

QWidget *TfoTermoRescContTrabalho::buildTotalsBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    const auto total = [&](const char *name, const QString &caption) {
        auto *edit = new QLineEdit(bar);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        layout->addWidget(new QLabel(caption, bar));
        layout->addWidget(edit);
        return edit;
    };
    TotalVerbas = total("DBEdit_TotalBrutoVerbasResc", QStringLiteral("Verbas Rescisórias"));
    TotalDescontos = total("DBEdit_TotalBrutoDescontos", QStringLiteral("Total Descontos"));
    ValorLiquido = total("DBEdit_ValorRescisorioLiquido", QStringLiteral("Vlr Resc. Liquido"));
    return bar;
}

QWidget *TfoTermoRescContTrabalho::buildValuesTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *scroll = new QScrollArea(tab);
    scroll->setWidgetResizable(true);
    auto *lines = new QWidget(scroll);
    auto *columns = new QHBoxLayout(lines);
    columns->addWidget(buildLinesColumn(QStringLiteral("VERBAS RESCISÓRIAS"), true), 3);
    columns->addWidget(buildLinesColumn(QStringLiteral("DEDUÇÕES"), false), 2);
    scroll->setWidget(lines);
    layout->addWidget(scroll, 1);
    layout->addWidget(buildUnrelatedBox());
    layout->addWidget(buildTotalsBar());
    return tab;
}

QWidget *TfoTermoRescContTrabalho::buildButtonBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    const auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        layout->addWidget(b);
        return b;
    };
    layout->addStretch(1);
    Btn_VisualizarTRCT = button("Btn_VisualizarTRCT", QStringLiteral("  Visualizar"));
    JvXPButton1 = button("JvXPButton1", QStringLiteral("  Ajuda"));
    JvXPButton4 = button("JvXPButton4", QStringLiteral("   Sair"));
    shell::onClick(Btn_VisualizarTRCT, [this] { Btn_VisualizarTRCTClick(); });
    shell::onClick(JvXPButton1, [this] { JvXPButton1Click(); });
    shell::onClick(JvXPButton4, [this] { JvXPButton4Click(); });
    return bar;
}

}  // namespace trct::ui
