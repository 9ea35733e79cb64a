#include "uHistorico.h"

#include "core/Messages.h"
#include "shell/Session.h"
#include "shell/host/WindowHost.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace maintenance::ui {

TfoHistorico::TfoHistorico(shell::WindowHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("foHistorico"));
    setWindowTitle(QStringLiteral("Lumera - Histórico de alterações :"));

    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("GridHistorico"));
    m_grid->setColumnCount(int(historyColumns().size()));
    m_grid->setHorizontalHeaderLabels(historyColumns());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] { updateButtons(); });

    btnDesfazer = new QPushButton(QStringLiteral("Desfazer"));
    btnDesfazer->setObjectName(QStringLiteral("btnDesfazer"));
    btnDesfazer->setAutoDefault(false);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"));
    fechar->setObjectName(QStringLiteral("btnFechar"));
    fechar->setAutoDefault(false);
    connect(btnDesfazer, &QPushButton::clicked, this, [this] { core::runHandler([this] { btnDesfazerClick(); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDesfazer);
    buttons->addStretch();
    buttons->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(1100, 520);
    reload();
}

void TfoHistorico::reload()
{
    const core::Outcome<QVector<HistoryLine>> read = historyLines(m_host.session().companyFolder());
    m_lines = read.refused() ? QVector<HistoryLine>() : read.value();
    if (read.refused())
        m_host.messages().error(read.refusal());
    m_grid->clearContents();
    m_grid->setRowCount(int(m_lines.size()));
    for (int row = 0; row < m_lines.size(); ++row)
        for (int column = 0; column < m_lines[row].cells.size(); ++column)
            m_grid->setItem(row, column, new QTableWidgetItem(m_lines[row].cells[column]));
    if (!m_lines.isEmpty())
        m_grid->selectRow(0);
    updateButtons();
}

void TfoHistorico::updateButtons()
{
    const int row = m_grid->currentRow();
    btnDesfazer->setEnabled(row >= 0 && row < m_lines.size() && m_lines[row].undoable);
}

void TfoHistorico::btnDesfazerClick()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_lines.size())
        return;
    const HistoryLine &line = m_lines[row];
    const QStringList &c = line.cells;
    if (!m_host.messages().question(QStringLiteral("Desfazer a alteração %1 (tabela %2, %3, campo %4: volta a \"%5\")?")
                                        .arg(c[0], c[4], c[5], c[6], c[7])))
        return;
    const core::Outcome<core::Done> undone = undoHistoryLine(m_host.session().companyFolder(), line.id);
    if (undone.refused())
        m_host.messages().error(undone.refusal());
    else
        m_changed = true;
    reload();
}

void openHistorico(shell::WindowHost &host)
{
    core::runHandler([&host] {
        bool changed = false;
        {
            TfoHistorico window(host, host.mainWindow());
            window.exec();
            changed = window.changedTables();
        }
        if (changed)
            host.session().reopenEmployees();
    });
}

}  // namespace maintenance::ui
