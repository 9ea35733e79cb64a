#include "FixtureBase.h"

#include "core/DateText.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <stdexcept>

namespace demo {

namespace {

[[noreturn]] void invalid(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

}  // namespace

QVariant fieldValue(const payroll::FieldInfo &field, const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    if (text.isEmpty())
        return {};
    bool ok = true;
    QVariant result;
    switch (field.kind) {
    case payroll::FieldKind::Alpha: return text;
    case payroll::FieldKind::Short:
    case payroll::FieldKind::Long: result = text.toInt(&ok); break;
    case payroll::FieldKind::Number:
    case payroll::FieldKind::Currency: result = text.toDouble(&ok); break;
    case payroll::FieldKind::Date: {
        const auto date = core::tryParseDate(text);
        ok = date.has_value();
        if (ok)
            result = *date;
        break;
    }
    case payroll::FieldKind::Logical:
        ok = text == "S" || text == "N";
        result = text == "S";
        break;
    default: ok = false;
    }
    if (!ok)
        invalid(QString("valor \"%1\" inválido para o campo %2").arg(text, field.name));
    return result;
}

payroll::Row rowOf(const payroll::TableDefinition &definition, const NamedRow &values)
{
    payroll::Row row(definition.fields.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        int index = -1;
        for (int i = 0; i < definition.fields.size(); ++i)
            if (definition.fields[i].name.compare(it.key(), Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0)
            invalid(QString("campo desconhecido: %1").arg(it.key()));
        row[index] = fieldValue(definition.fields[index], it.value());
    }
    return row;
}

QString writeTable(const QString &folder, const QString &table, const QVector<NamedRow> &rows)
{
    const TableSchema schema = schemaOf(table);
    QVector<payroll::Row> converted;
    converted.reserve(rows.size());
    for (const NamedRow &values : rows)
        converted.append(rowOf(schema.definition, values));
    const QString path = QDir(folder).filePath(schema.fileName);
    payroll::createTable(path, schema.definition, converted);
    return path;
}

QVector<NamedRow> readSeedFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        invalid(QString("não foi possível ler %1").arg(path));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList header;
    QVector<NamedRow> rows;
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = line.split('\t');
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        if (cells.size() > header.size())
            invalid(QString("%1, linha %2: colunas demais").arg(path).arg(lineNumber));
        NamedRow row;
        for (int i = 0; i < cells.size(); ++i)
            row.insert(header[i], cells[i]);
        rows.append(row);
    }
    return rows;
}

}  // namespace demo
