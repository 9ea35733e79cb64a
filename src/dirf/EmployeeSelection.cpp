/*
 * Builds the in-memory list of employees from the payroll query and sets the flag that says who is
 * selected. A new list is opened empty, then filled with every row selected; the selection
 * functions afterwards change only the flag. Filling and selecting pad the CPF with the same
 * function, so a CPF typed without its leading zeros still finds its row.
 */
#include "dirf/EmployeeSelection.h"

#include "core/TextHelpers.h"
#include "payroll/Dataset.h"

#include <QHash>

namespace dirf {

std::unique_ptr<core::MemTable> newEmployeeList(QObject *parent)
{
    auto table = std::make_unique<core::MemTable>(
        QStringLiteral("JvFuncionarios"),
        QVector<core::FieldDef>{
            {QStringLiteral("Enviar"), core::FieldType::Boolean},
            {QStringLiteral("Codigo"), core::FieldType::Text, 10},
            {QStringLiteral("Nome"), core::FieldType::Text, 60},
            {QStringLiteral("Admissao"), core::FieldType::Date},
            {QStringLiteral("Afastamento"), core::FieldType::Date},
            {QStringLiteral("Cpf"), core::FieldType::Text, 11},
            {QStringLiteral("AlimentandoDirf"), core::FieldType::Text, 1},
            {QStringLiteral("PrevComplementarDirf"), core::FieldType::Text, 1},
            {QStringLiteral("CodigoExtra1"), core::FieldType::Text, 6},
        },
        parent);
    table->open();
    return table;
}

QString PreencheZerosEsquerda(const QString &Texto, int Tamanho)
{
    (void)Tamanho;  // the width is fixed at 11, the length of a CPF
    return core::LPad(Texto, 11, QLatin1Char('0'));
}

void fillEmployeeList(payroll::Dataset &QFunc, int baseYear, core::MemTable &list, EarlierLeavers earlierLeavers)
{
    list.close();
    list.open();
    // Row index by padded CPF. It finds a repeated CPF wherever it comes in the query, but which
    // registration counts as the later one depends on the query's order.
    QHash<QString, int> rowOfCpf;
    for (QFunc.first(); !QFunc.isEmpty() && !QFunc.eof(); QFunc.next()) {
        const QDate afastamento = QFunc.date(QStringLiteral("DT_AFAST"));
        const QDate admissao = QFunc.date(QStringLiteral("DT_ADMIS"));
        // Only the year counts: for base year 2023, a leaving date of 31/12/2022 drops the row and
        // 01/01/2023 keeps it. No valid leaving date keeps it too.
        if (afastamento.isValid() && afastamento.year() < baseYear && earlierLeavers == EarlierLeavers::LeftOut)
            continue;
        if (admissao.isValid() && admissao.year() > baseYear)
            continue;
        // Tested before the padding, which would turn "0" into eleven zeros and merge everyone
        // without a CPF into one row.
        if (QFunc.number(QStringLiteral("NR_CPF")) == 0)
            continue;
        const QString cpf = PreencheZerosEsquerda(QFunc.text(QStringLiteral("NR_CPF")), 11);
        const QString codfun = QFunc.text(QStringLiteral("CODFUN"));
        const auto found = rowOfCpf.constFind(cpf);
        // The row keeps the code and name of the first registration. A later date replaces the
        // earlier one only when valid, so a blank never erases a known date.
        if (found != rowOfCpf.constEnd()) {
            list.setCurrentRow(*found);
            list.setValue(QStringLiteral("CodigoExtra1"), codfun);
            if (admissao.isValid())
                list.setValue(QStringLiteral("Admissao"), admissao);
            if (afastamento.isValid())
                list.setValue(QStringLiteral("Afastamento"), afastamento);
            list.post();
            continue;
        }
        // In the list's field order, one row at a time.
        const auto dateOrEmpty = [](const QDate &date) { return date.isValid() ? QVariant(date) : QVariant(); };
        // The values go by position, so a field added or moved in newEmployeeList must be matched
        // here. The last field, CodigoExtra1, gets no value until a CPF repeats.
        list.appendRow({true, codfun, QFunc.text(QStringLiteral("NOME")), dateOrEmpty(admissao),
                        dateOrEmpty(afastamento), cpf, QStringLiteral("N"), QStringLiteral("N")});
        rowOfCpf.insert(cpf, list.currentRow());
    }
    list.first();
}

QStringList employeeListFields()
{
    // Must name each field that fillEmployeeList reads.
    return {QStringLiteral("CODFUN"), QStringLiteral("NOME"), QStringLiteral("NR_CPF"), QStringLiteral("DT_ADMIS"),
            QStringLiteral("DT_AFAST")};
}

void setAllSelected(core::MemTable &list, bool selected)
{
    const int column = list.fieldIndex(QStringLiteral("Enviar"));
    for (int row = 0; row < list.rowCount(); ++row)
        list.setValueAt(row, column, selected);
}

QString selectOnly(core::MemTable &list, const QString &cpfs, int baseYear)
{
    setAllSelected(list, false);
    for (const QString &given : cpfs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString cpf = PreencheZerosEsquerda(given.trimmed(), 11);
        // Stops at the first unknown CPF: those before it are already selected and everyone else
        // is cleared, so after a message the selection is incomplete.
        if (!list.locate(QStringLiteral("Cpf"), cpf))
            return QStringLiteral("o CPF %1 não está na lista de funcionários da DIRF de %2").arg(cpf).arg(baseYear);
        list.setValue(QStringLiteral("Enviar"), true);
        list.post();
    }
    return QString();
}

}  // namespace dirf
