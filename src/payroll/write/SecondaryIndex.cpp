#include "payroll/write/SecondaryIndex.h"

#include "payroll/DatabaseError.h"
#include "payroll/ParadoxFile.h"
#include "payroll/read/ParadoxReader.h"
#include "payroll/read/ParadoxRecord.h"
#include "payroll/write/ParadoxIo.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace payroll {

namespace {

QString folderOf(const QString &dbPath)
{
    return QDir::toNativeSeparators(QFileInfo(dbPath).absolutePath());
}

QString tableOf(const QString &dbPath)
{
    return QFileInfo(dbPath).completeBaseName();
}

int fieldIndexOf(const FieldList &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ".X02": the index on the table's field 2 (hex); ".XG0" and the like, a
// composite or case-insensitive index, have no number.
int fieldNumberOfName(const QString &suffix)
{
    bool ok = false;
    const int number = suffix.mid(1).toInt(&ok, 16);
    return ok && !suffix.mid(1).startsWith('G', Qt::CaseInsensitive) ? number : 0;
}

SecondaryIndex readIndex(const QString &path, const FieldList &tableFields)
{
    SecondaryIndex index{path, {}, {}};
    ParadoxReader reader = [&]() -> ParadoxReader {
        try {
            return ParadoxReader::readSecondaryIndex(path);
        } catch (const TableFileError &error) {
            index.problem = error.reason();
            throw;
        }
    }();
    const FieldList fields = reader.fields();
    // The last field is the hint (the data block of the record), no field
    // of the table; every other field must be one of the table's.
    for (int i = 0; i < fields.size(); ++i) {
        const int at = fieldIndexOf(tableFields, fields[i].name);
        if (at >= 0)
            index.fields.append(tableFields[at].name);
        else if (i + 1 < fields.size()) {
            index.problem = QString("o campo %1 do índice não existe na tabela").arg(fields[i].name);
            return index;
        }
    }
    const int numbered = fieldNumberOfName(QFileInfo(path).suffix());
    if (numbered > 0 && numbered <= tableFields.size() && !index.fields.contains(tableFields[numbered - 1].name))
        index.fields.append(tableFields[numbered - 1].name);
    if (index.fields.isEmpty())
        index.problem = "o índice não tem campos da tabela";
    return index;
}

[[noreturn]] void refuse(const QString &text)
{
    throw DatabaseError(text + " Nada foi alterado.");
}

}  // namespace

QString SecondaryIndex::fileName() const
{
    return QFileInfo(path).fileName();
}

QVector<SecondaryIndex> secondaryIndexes(const QString &dbPath, const FieldList &tableFields)
{
    const QStringList files = secondaryIndexFiles(dbPath);
    QVector<SecondaryIndex> found;
    for (const QString &path : files) {
        const QString suffix = QFileInfo(path).suffix();
        if (suffix.startsWith('X', Qt::CaseInsensitive)) {
            try {
                found.append(readIndex(path, tableFields));
            } catch (const TableFileError &error) {
                found.append({path, {}, error.reason()});
            }
            continue;
        }
        const bool hasData = std::any_of(files.begin(), files.end(), [&](const QString &other) {
            const QString otherSuffix = QFileInfo(other).suffix();
            return otherSuffix.startsWith('X', Qt::CaseInsensitive)
                && otherSuffix.mid(1).compare(suffix.mid(1), Qt::CaseInsensitive) == 0;
        });
        if (!hasData)
            found.append({path, {}, QString("falta o arquivo .X%1 correspondente").arg(suffix.mid(1))});
    }
    return found;
}

void refuseStaleIndexes(const QString &dbPath, const FieldList &tableFields, WriteKind kind,
                        const QStringList &changedFields)
{
    const QVector<SecondaryIndex> indexes = secondaryIndexes(dbPath, tableFields);
    if (indexes.isEmpty())
        return;
    const QString table = tableOf(dbPath);
    const QString folder = folderOf(dbPath);
    for (const SecondaryIndex &index : indexes)
        if (!index.problem.isEmpty())
            refuse(QString("O índice %1 da tabela %2 (pasta %3) não pôde ser lido (%4); sem saber que campos ele "
                           "contém, o Quiravo não grava nada nessa tabela.")
                       .arg(index.fileName(), table, folder, index.problem));
    const SecondaryIndex &first = indexes.first();
    switch (kind) {
    case WriteKind::Update:
    case WriteKind::KeyChange:
        for (const QString &changed : changedFields)
            for (const SecondaryIndex &index : indexes)
                if (index.fields.contains(changed, Qt::CaseInsensitive))
                    refuse(QString("O campo %1 da tabela %2 faz parte do índice %3 (pasta %4), que só a folha "
                                   "mantém em dia; altere-o na folha.")
                               .arg(changed.toUpper(), table, index.fileName(), folder));
        if (kind == WriteKind::Update)
            return;
        refuse(QString("A chave de um registro da tabela %1 não pode mudar enquanto houver o índice %2 (pasta %3), "
                       "que só a folha mantém em dia; altere-a na folha.")
                   .arg(table, first.fileName(), folder));
    case WriteKind::Insert:
        refuse(QString("A tabela %1 tem o índice %2 (pasta %3), que só a folha mantém em dia; inclua o registro "
                       "na folha.")
                   .arg(table, first.fileName(), folder));
    case WriteKind::Delete:
        refuse(QString("A tabela %1 tem o índice %2 (pasta %3), que só a folha mantém em dia; exclua o registro "
                       "na folha.")
                   .arg(table, first.fileName(), folder));
    case WriteKind::Rewrite:
        refuse(QString("A tabela %1 tem o índice %2 (pasta %3), que só a folha mantém em dia; ela não pode ser "
                       "regravada.")
                   .arg(table, first.fileName(), folder));
    }
}

void createSecondaryIndex(const QString &dbPath, const QString &field)
{
    const QString action = QString("Não foi possível criar o índice de %1 da tabela %2 na pasta %3")
                               .arg(field, tableOf(dbPath), folderOf(dbPath));
    try {
        const ParadoxReader table = ParadoxReader::read(dbPath);
        const FieldList tableFields = table.fields();
        const int keyCount = table.header().keyFieldCount;
        const int at = fieldIndexOf(tableFields, field);
        if (at < 0 || at < keyCount || keyCount == 0 || at + 1 > 0xFF)
            throw DatabaseError("o campo não existe, é da chave ou a tabela não tem chave");
        // The index's fields: the indexed one, the key, then the hint.
        FieldList fields{tableFields[at]};
        std::vector<int> columns{at};
        for (int k = 0; k < keyCount; ++k) {
            fields.append(tableFields[k]);
            columns.push_back(k);
        }
        fields.append({"Hint", FieldKind::Short, 2});
        QVector<QByteArray> records;
        for (int i = 0; i < table.recordCount(); ++i) {
            QByteArray record;
            for (int column : columns) {
                const ColumnLayout &layout = table.columns()[std::size_t(column)];
                record.append(table.record(i) + layout.offset, layout.bytes);
            }
            record.append(px::encodeRecord({fields.last()}, {table.blockOf(i)}, table.header().codePage));
            records.append(record);
        }
        const int keyBytes = int(records.isEmpty() ? 0 : records.first().size() - 2);
        std::stable_sort(records.begin(), records.end(), [keyBytes](const QByteArray &a, const QByteArray &b) {
            return std::memcmp(a.constData(), b.constData(), keyBytes) < 0;
        });
        const QFileInfo info(dbPath);
        const QString number = QString("%1").arg(at + 1, 2, 16, QChar('0')).toUpper();
        const QDir dir = info.absoluteDir();
        const QString base = info.completeBaseName();
        px::writeSecondaryIndexFiles(dir.filePath(base + ".X" + number), dir.filePath(base + ".Y" + number),
                                     info.fileName(), fields, 1 + keyCount, table.header().codePageNumber, records);
    } catch (const DatabaseError &error) {
        throw DatabaseError(action + ": " + error.message() + ".");
    }
}

}  // namespace payroll
