// The writing members of Table: changes go to the Paradox file through
// ParadoxFile, and the table is then reloaded so that it shows the file.

#include "payroll/Database.h"
#include "payroll/Dataset.h"
#include "payroll/ParadoxFile.h"
#include "payroll/read/ParadoxRecord.h"
#include "payroll/write/TableLock.h"
#include "payroll/write/TableSwitch.h"

#include <QFileInfo>

namespace payroll {

namespace {

QString tableLabel(const QString &name, const QString &folder)
{
    return QString("a tabela %1 na pasta %2").arg(name, folder);
}

bool sameText(const QVariant &a, const QVariant &b)
{
    return displayText(a) == displayText(b);
}

void reload(Table &table)
{
    Database::at(table.folder())->invalidate(table.tableName());
    table.close();
    table.open();
}

// After a write the table shows the file again, on the row just written.
void reloadAt(Table &table, const Row &posted, int keyCount)
{
    reload(table);
    const int count = keyCount > 0 ? keyCount : table.fields().size();
    for (int i = 0; i < table.rowCount(); ++i) {
        table.setRecNo(i);
        const Row row = table.currentRow();
        bool same = true;
        for (int f = 0; same && f < count; ++f)
            same = sameText(row.value(f), posted.value(f));
        if (same)
            return;
    }
    table.first();
}

// The record of the file that still holds `loaded` as this table read it
// (the same record number first). Other records may have changed since:
// another writer's change is kept. Throws when the row itself changed or
// went away.
int recordOnDisk(const QVector<Row> &onDisk, const Row &loaded, int source, const QString &what)
{
    auto same = [&](const Row &row) {
        if (row.size() != loaded.size())
            return false;
        for (int i = 0; i < row.size(); ++i)
            if (!sameText(row[i], loaded[i]))
                return false;
        return true;
    };
    if (source < onDisk.size() && same(onDisk[source]))
        return source;
    for (int i = 0; i < onDisk.size(); ++i)
        if (same(onDisk[i]))
            return i;
    throw ChangedSinceRead(QString("Não foi possível %1: o arquivo foi alterado por outro programa depois de aberto; "
                                   "feche e abra a tabela de novo.")
                               .arg(what));
}

}  // namespace

void Table::edit()
{
    if (!isOpen())
        throw DatabaseError(
            QString("Não é possível alterar %1: ela não está aberta.").arg(tableLabel(m_name, folder())));
    if (m_state != State::Browse)
        return;
    if (isEmpty())
        throw DatabaseError(QString("Não é possível alterar %1: não há registro.").arg(tableLabel(m_name, folder())));
    m_pending = currentRow();
    m_state = State::Edit;
}

void Table::insert()
{
    if (!isOpen())
        throw DatabaseError(
            QString("Não é possível incluir em %1: ela não está aberta.").arg(tableLabel(m_name, folder())));
    if (m_state != State::Browse)
        throw DatabaseError(
            QString("Grave ou cancele a alteração pendente de %1 antes de incluir.").arg(tableLabel(m_name, folder())));
    m_pending = Row(fields().size());
    m_state = State::Insert;
}

void Table::setValue(const QString &field, const QVariant &value)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DatabaseError(QString("O campo %1 não existe na tabela %2.").arg(field, m_name));
    // The field takes the value as the file will hold it, or refuses it now.
    const FieldInfo &info = fields()[index];
    QVariant stored;
    try {
        const QByteArray encoded = px::encodeRecord({info}, {value}, core::CodePage::Windows1252);
        stored = px::decodeRecord({info}, encoded.constData(), core::CodePage::Windows1252).value(0);
    } catch (const DatabaseError &error) {
        throw DatabaseError(QString("%1 (tabela %2, pasta %3).").arg(error.message(), m_name, folder()));
    }
    if (m_state == State::Browse)
        edit();
    m_pending[index] = stored;
}

QVariant Table::editValue(const QString &field) const
{
    if (m_state == State::Browse)
        return value(field);
    const int index = fieldIndex(field);
    if (index < 0)
        throw DatabaseError(QString("O campo %1 não existe na tabela %2.").arg(field, m_name));
    return m_pending.value(index);
}

void Table::cancel()
{
    m_state = State::Browse;
    m_pending.clear();
}

void Table::post()
{
    if (m_state == State::Browse)
        return;
    const QString path = filePath();
    const TableWriteLock lock(path);
    // Records are found by number in the file read below: a switch another
    // process left half done is settled before that reading.
    recoverInterruptedSwitch(path);
    const int keyCount = readDefinition(path).keyFieldCount;
    const FieldList &list = fields();
    QVector<Row> &loaded = rows();

    if (m_state == State::Edit) {
        const int source = currentSourceRow();
        bool keyKept = true;
        bool changed = false;
        for (int i = 0; i < list.size(); ++i)
            if (!sameText(m_pending.value(i), loaded[source].value(i))) {
                changed = true;
                keyKept = keyKept && i >= keyCount;
            }
        if (changed) {
            const int record = recordOnDisk(readRows(path), loaded[source], source,
                                            "gravar " + tableLabel(m_name, folder()));
            if (keyKept)
                updateRecord(path, record, m_pending);
            else
                rewriteRecord(path, record, m_pending);
        }
    } else {
        rewriteRecord(path, -1, m_pending);
    }

    const Row posted = m_pending;
    m_state = State::Browse;
    m_pending.clear();
    reloadAt(*this, posted, keyCount);
}

void Table::remove()
{
    if (!isOpen() || isEmpty())
        throw DatabaseError(QString("Não há registro a excluir em %1.").arg(tableLabel(m_name, folder())));
    if (m_state != State::Browse)
        cancel();
    const QString path = filePath();
    const TableWriteLock lock(path);
    recoverInterruptedSwitch(path);
    const int source = currentSourceRow();
    const int visible = recNo();
    const int record = recordOnDisk(readRows(path), rows()[source], source,
                                    "excluir o registro de " + tableLabel(m_name, folder()));
    rewriteRecord(path, record, std::nullopt);
    reload(*this);
    if (!isEmpty())
        setRecNo(std::min(visible, rowCount() - 1));
}

}  // namespace payroll
