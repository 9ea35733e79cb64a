#include "uEditarFuncionario.h"

#include "core/Messages.h"
#include "core/Outcome.h"
#include "maintenance/EmployeeRecord.h"
#include "payroll/TableState.h"
#include "shell/Session.h"
#include "shell/host/WindowHost.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace maintenance::ui {

namespace {

QRadioButton *addChoice(QButtonGroup &group, QLayout *layout, const QString &caption, int id, const QString &name)
{
    auto *button = new QRadioButton(caption);
    button->setObjectName(name);
    group.addButton(button, id);
    layout->addWidget(button);
    return button;
}

// Each field the payroll's secondary indexes hold, with the index's file
// name: Quiravo does not update those indexes, so such a field is shown
// and never edited.
QMap<QString, QString> indexedFields(const payroll::Table &cadfun)
{
    QMap<QString, QString> held;
    if (!cadfun.isOpen())
        return held;
    for (const payroll::SecondaryIndex &index : payroll::secondaryIndexes(cadfun.filePath(), cadfun.fields()))
        for (const QString &field : index.fields)
            held.insert(field.toUpper(), index.fileName());
    return held;
}

// A text edit as wide as its field's longest text, so that the whole
// content shows.
void fitToField(QLineEdit &edit, const payroll::Table &cadfun, const QString &field)
{
    const int index = cadfun.fieldIndex(field);
    if (index < 0 || cadfun.fields()[index].kind != payroll::FieldKind::Alpha)
        return;
    const int size = cadfun.fields()[index].size;
    edit.setMaxLength(size);
    const int width = edit.fontMetrics().horizontalAdvance(QString(std::min(size, 40), QLatin1Char('n')));
    edit.setMinimumWidth(width + 2 * edit.fontMetrics().averageCharWidth() + 8);
}

}  // namespace

TfoEditarFuncionario::TfoEditarFuncionario(shell::WindowHost &host, const QString &codfun, QWidget *parent)
    : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("foEditarFuncionario"));
    setWindowTitle(QStringLiteral("Lumera - Editar Funcionário :"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Tfuncionario.close();
    Tfuncionario.setFolder(host.session().companyFolder());
    Tfuncionario.open();
    Tfuncionario.locate(QStringLiteral("CODFUN"), codfun);  // not found: the first row

    const QMap<QString, QString> indexed = indexedFields(Tfuncionario);
    auto *grid = new QGridLayout;
    int at = 0;
    QLineEdit *first = nullptr;
    for (const EmployeeField &f : employeeFields()) {
        const QString field = QString::fromLatin1(f.field);
        if (field == QLatin1String("SEXO") || field == QLatin1String("TIPO_PAG"))
            continue;
        auto *edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("Dbe") + field);
        fitToField(*edit, Tfuncionario, field);
        edit->setReadOnly(field == QLatin1String("CODFUN") || indexed.contains(field));
        if (indexed.contains(field) && field != QLatin1String("CODFUN"))
            edit->setToolTip(QStringLiteral("Este campo faz parte do índice %1 da folha, que o Quiravo não atualiza; "
                                            "altere-o no programa da folha.")
                                 .arg(indexed.value(field)));
        if (!first && !edit->isReadOnly())
            first = edit;
        m_edits.insert(field, edit);
        const int row = at % 13;
        const int column = at / 13 * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(f.label)), row, column);
        grid->addWidget(edit, row, column + 1);
        ++at;
    }
    auto *sexo = new QGroupBox(QStringLiteral("Sexo"));
    sexo->setObjectName(QStringLiteral("RgSexo"));
    auto *sexoLayout = new QHBoxLayout(sexo);
    addChoice(m_sexo, sexoLayout, QStringLiteral("Masculino"), 0, QStringLiteral("RgSexoM"));
    addChoice(m_sexo, sexoLayout, QStringLiteral("Feminino"), 1, QStringLiteral("RgSexoF"));
    auto *tipo = new QGroupBox(QStringLiteral("Tipo Salario"));
    tipo->setObjectName(QStringLiteral("RgTipoSalario"));
    auto *tipoLayout = new QHBoxLayout(tipo);
    addChoice(m_tipoPag, tipoLayout, QStringLiteral("Mensalista"), 1, QStringLiteral("RgTipoSalarioMensalista"));
    addChoice(m_tipoPag, tipoLayout, QStringLiteral("Horista"), 5, QStringLiteral("RgTipoSalarioHorista"));

    auto *salvar = new QPushButton(QStringLiteral("  Salvar"));
    salvar->setObjectName(QStringLiteral("JvXPButton3"));
    auto *cancelar = new QPushButton(QStringLiteral("  Cancelar"));
    cancelar->setObjectName(QStringLiteral("Btn_Validar"));
    connect(salvar, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { Btn_ValidarClick(); });
    salvar->setAutoDefault(false);
    cancelar->setAutoDefault(false);

    auto *groups = new QHBoxLayout;
    groups->addWidget(sexo);
    groups->addWidget(tipo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(salvar);
    buttons->addWidget(cancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showRow();
    if (first)
        first->setFocus();
}

void TfoEditarFuncionario::showRow()
{
    const bool any = !Tfuncionario.isEmpty();
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
        const QString text = any ? Tfuncionario.text(it.key()) : QString();
        it.value()->setText(text);
        it.value()->setCursorPosition(0);  // the start of a long text
        m_shown.insert(it.key(), text);
    }
    const QString sexo = any ? Tfuncionario.text(QStringLiteral("SEXO")) : QString();
    if (auto *button = m_sexo.button(sexo == QLatin1String("F") ? 1 : sexo == QLatin1String("M") ? 0 : -1))
        button->setChecked(true);
    const QString tipo = any ? Tfuncionario.text(QStringLiteral("TIPO_PAG")) : QString();
    if (auto *button = m_tipoPag.button(tipo.toInt()))
        button->setChecked(true);
    m_shown.insert(QStringLiteral("SEXO"), sexo);
    m_shown.insert(QStringLiteral("TIPO_PAG"), tipo);
}

bool TfoEditarFuncionario::gather()
{
    // Each save starts from the row as read at opening: what an earlier,
    // refused save put in the row is gone, and a value put back is not
    // stored.
    Tfuncionario.cancel();
    if (Tfuncionario.isEmpty())
        return true;
    const core::Outcome<core::Done> gathered = core::guarded([&] {
        for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
            if (!it.value()->isReadOnly() && it.value()->text() != m_shown.value(it.key()))
                setEmployeeField(Tfuncionario, it.key(), it.value()->text());
        const QString sexo = m_sexo.checkedId() == 0 ? QStringLiteral("M")
            : m_sexo.checkedId() == 1                ? QStringLiteral("F")
                                                     : m_shown.value(QStringLiteral("SEXO"));
        if (sexo != m_shown.value(QStringLiteral("SEXO")))
            setEmployeeField(Tfuncionario, QStringLiteral("SEXO"), sexo);
        const QString tipo = m_tipoPag.checkedId() > 0 ? QString::number(m_tipoPag.checkedId())
                                                       : m_shown.value(QStringLiteral("TIPO_PAG"));
        if (tipo != m_shown.value(QStringLiteral("TIPO_PAG")))
            setEmployeeField(Tfuncionario, QStringLiteral("TIPO_PAG"), tipo);
    });
    if (gathered.refused()) {
        Tfuncionario.cancel();
        m_host.messages().error(gathered.refusal());
        return false;
    }
    return true;
}

void TfoEditarFuncionario::JvXPButton3Click()
{
    if (!gather())
        return;
    if (Tfuncionario.state() != payroll::Table::State::Browse) {
        const core::Outcome<core::Done> posted = core::guarded([&] { Tfuncionario.post(); });
        if (posted.refused()) {
            m_host.messages().error(posted.refusal());
            return;
        }
    }
    Tfuncionario.close();
    m_leaving = true;
    accept();
}

void TfoEditarFuncionario::Btn_ValidarClick()
{
    Tfuncionario.cancel();
    Tfuncionario.close();
    m_leaving = true;
    QDialog::reject();
}

void TfoEditarFuncionario::reject()
{
    if (m_leaving)
        QDialog::reject();
}

void openEditarFuncionario(shell::WindowHost &host)
{
    core::runHandler([&host] {
        payroll::Query &list = host.session().QFunc();
        const QString codfun = list.isOpen() && !list.isEmpty() ? list.text(QStringLiteral("CODFUN")) : QString();
        {
            TfoEditarFuncionario editor(host, codfun, host.mainWindow());
            editor.exec();
        }
        host.session().reopenEmployees();
    });
}

}  // namespace maintenance::ui
