// The writing members of Table: changes go to the Paradox file through
// ParadoxFile, and the table is then reloaded so that it shows the file.

#include "Database.h"
#include "Dataset.h"
#include "ParadoxFile.h"
#include "ParadoxRecord.h"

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
    const int keyCount = readDefinition(path).keyFieldCount;
    const FieldList &list = fields();
    QVector<Row> &loaded = rows();

    // The file must still hold what this table loaded: record numbers are
    // only meaningful if nobody rewrote it meanwhile.
    const QVector<Row> onDisk = readRows(path);
    auto requireUnchanged = [&](int source) {
        bool same = onDisk.size() == loaded.size();
        for (int i = 0; same && source >= 0 && i < list.size(); ++i)
            same = sameText(onDisk[source].value(i), loaded[source].value(i));
        if (!same)
            throw DatabaseError(QString("Não foi possível gravar %1: o arquivo foi alterado por outro programa "
                                        "depois de aberto; feche e abra a tabela de novo.")
                                    .arg(tableLabel(m_name, folder())));
    };

    QStringList changed;
    if (m_state == State::Edit) {
        const int source = currentSourceRow();
        requireUnchanged(source);
        bool keyKept = true;
        for (int i = 0; i < list.size(); ++i)
            if (!sameText(m_pending.value(i), loaded[source].value(i))) {
                changed.append(list[i].name);
                keyKept = keyKept && i >= keyCount;
            }
        if (!changed.isEmpty()) {
            if (keyKept)
                updateRecord(path, source, m_pending, changed);
            else
                rewriteRecord(path, source, m_pending, changed);
        }
    } else {
        requireUnchanged(-1);
        for (const FieldInfo &field : list)
            changed.append(field.name);
        rewriteRecord(path, -1, m_pending, changed);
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
    const int source = currentSourceRow();
    const int visible = recNo();
    const QVector<Row> onDisk = readRows(path);
    bool same = onDisk.size() == rows().size();
    for (int i = 0; same && i < fields().size(); ++i)
        same = sameText(onDisk[source].value(i), rows()[source].value(i));
    if (!same)
        throw DatabaseError(QString("Não foi possível excluir o registro de %1: o arquivo foi alterado por outro "
                                    "programa depois de aberto; feche e abra a tabela de novo.")
                                .arg(tableLabel(m_name, folder())));
    rewriteRecord(path, source, std::nullopt, {});
    reload(*this);
    if (!isEmpty())
        setRecNo(std::min(visible, rowCount() - 1));
}

}  // namespace payroll
