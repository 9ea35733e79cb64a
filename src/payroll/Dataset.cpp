#include "payroll/Dataset.h"

#include "payroll/Database.h"
#include "payroll/read/TableErrors.h"

#include "core/DateText.h"
#include "core/Locale.h"
#include "core/TextHelpers.h"

#include <QDir>

#include <algorithm>

namespace payroll {

namespace {

bool isNumeric(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::Number:
    case FieldKind::Currency:
    case FieldKind::AutoInc:
    case FieldKind::Bcd: return true;
    default: return false;
    }
}

// A filter value for a numeric field: regional or plain decimal text.
std::optional<double> filterNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = core::regionalLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = trimmed.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

Dataset::~Dataset() = default;

void Dataset::setFolder(const QString &folder)
{
    if (m_open && folder != m_folder)
        throw DatabaseError(QStringLiteral("Não é possível mudar a pasta da %1 enquanto está aberta").arg(describe()));
    m_folder = folder;
}

void Dataset::requireClosed(const char *operation) const
{
    if (m_open)
        throw DatabaseError(QStringLiteral("Não é possível %1 da %2 enquanto está aberta")
                                .arg(QString::fromUtf8(operation), describe()));
}

void Dataset::open()
{
    if (m_open)
        return;
    if (m_folder.isEmpty())
        throw DatabaseError(QStringLiteral("Nenhuma pasta indicada para a %1").arg(describe()));
    const auto db = Database::at(m_folder);
    FieldList fields;
    QVector<Row> rows;
    load(*db, fields, rows);
    // A query opened again (the next month, the next employee) has the
    // same fields: the names looked up stay where they were.
    const bool sameFields = std::equal(fields.cbegin(), fields.cend(), m_lookupFields.cbegin(), m_lookupFields.cend(),
                                       [](const FieldInfo &f, const QString &name) { return f.name == name; });
    if (!sameFields) {
        m_fieldLookup.clear();
        m_lookupFields.clear();
        for (const FieldInfo &f : fields)
            m_lookupFields << f.name;
    }
    m_fields = std::move(fields);
    m_rows = std::move(rows);
    m_open = true;
    try {
        refreshVisible();
    } catch (...) {
        close();
        throw;
    }
}

void Dataset::close()
{
    m_open = false;
    m_fields.clear();
    m_rows.clear();
    m_visible.clear();
    m_cursor = -1;
    m_eof = m_bof = true;
}

const FieldList &Dataset::fields() const
{
    return m_fields;
}

int Dataset::fieldIndex(const QString &name) const
{
    if (m_fields.isEmpty())  // closed
        return -1;
    return m_fieldLookup.find(name, [this](const QString &wanted) {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (core::sameNameIgnoringCase(m_fields[i].name, wanted))
                return i;
        }
        return -1;
    });
}

int Dataset::rowCount() const
{
    return int(m_visible.size());
}

void Dataset::first()
{
    m_cursor = m_visible.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.isEmpty();
}

void Dataset::last()
{
    m_cursor = m_visible.isEmpty() ? -1 : int(m_visible.size()) - 1;
    m_eof = true;
    m_bof = m_visible.isEmpty();
}

void Dataset::next()
{
    if (m_visible.isEmpty()) {
        m_eof = m_bof = true;
        return;
    }
    if (m_cursor + 1 < m_visible.size()) {
        ++m_cursor;
        m_eof = m_bof = false;
    } else {
        m_eof = true;
        m_bof = false;
    }
}

void Dataset::prior()
{
    if (m_visible.isEmpty()) {
        m_eof = m_bof = true;
        return;
    }
    if (m_cursor > 0) {
        --m_cursor;
        m_eof = m_bof = false;
    } else {
        m_bof = true;
        m_eof = false;
    }
}

bool Dataset::eof() const
{
    return m_eof || m_visible.isEmpty();
}

bool Dataset::bof() const
{
    return m_bof || m_visible.isEmpty();
}

int Dataset::recNo() const
{
    return m_visible.isEmpty() ? -1 : m_cursor;
}

void Dataset::setRecNo(int visibleRow)
{
    if (visibleRow < 0 || visibleRow >= m_visible.size())
        throw DatabaseError(QStringLiteral("Registro %1 fora do intervalo da %2").arg(visibleRow + 1).arg(describe()));
    m_cursor = visibleRow;
    m_eof = m_bof = false;
}

int Dataset::currentSourceRow() const
{
    if (!m_open || m_cursor < 0 || m_cursor >= m_visible.size())
        return -1;
    return m_visible[m_cursor];
}

int Dataset::requiredField(const QString &field) const
{
    if (!m_open)
        throw DatabaseError(
            QStringLiteral("A %1 está fechada; não é possível ler o campo \"%2\"").arg(describe(), field));
    const int index = fieldIndex(field);
    if (index < 0)
        throw DatabaseError(errors::fieldNotFound(field, describe()));
    return index;
}

QVariant Dataset::valueAt(int field) const
{
    const int row = currentSourceRow();
    return row < 0 ? QVariant() : m_rows[row][field];
}

QString Dataset::textAt(int field) const
{
    return displayText(valueAt(field));
}

QVariant Dataset::value(const QString &field) const
{
    return valueAt(requiredField(field));
}

bool Dataset::isNull(const QString &field) const
{
    return value(field).isNull();
}

QString Dataset::text(const QString &field) const
{
    return textAt(requiredField(field));
}

double Dataset::number(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return filterNumber(v.toString()).value_or(0);
    return v.toDouble();
}

core::Money Dataset::money(const QString &field) const
{
    return core::Money::fromDouble(number(field));
}

QDate Dataset::date(const QString &field) const
{
    const QVariant v = value(field);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString)
        return core::parseDate(v.toString(), field);
    return {};
}

Row Dataset::currentRow() const
{
    const int row = currentSourceRow();
    return row < 0 ? Row() : m_rows[row];
}

bool Dataset::locate(const QString &field, const QString &value, bool prefix)
{
    if (!m_open)
        throw DatabaseError(QStringLiteral("A %1 está fechada").arg(describe()));
    const int index = fieldIndex(field);
    if (index < 0)
        throw DatabaseError(errors::fieldNotFound(field, describe()));
    for (int i = 0; i < m_visible.size(); ++i) {
        const QString text = displayText(m_rows[m_visible[i]][index]);
        if (prefix ? text.startsWith(value, Qt::CaseSensitive) : text == value) {
            m_cursor = i;
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

void Dataset::setFilter(const Filter &filter)
{
    m_filter = filter;
    if (!m_open)
        return;
    try {
        refreshVisible();
    } catch (...) {
        m_filter = {};
        refreshVisible();
        throw;
    }
}

void Dataset::clearFilter()
{
    setFilter({});
}

bool Dataset::matches(const Row &row) const
{
    if (m_filter.isEmpty())
        return true;
    const bool all = m_filter.join == Filter::Join::And;
    for (const Filter::Condition &condition : m_filter.conditions) {
        const int index = fieldIndex(condition.field);
        const QVariant &v = row[index];
        const FieldKind kind = m_fields[index].kind;
        bool equal = false;
        if (isNumeric(kind)) {
            const auto wanted = filterNumber(condition.value);
            equal = wanted ? (!v.isNull() && v.toDouble() == *wanted)
                           : v.isNull() && condition.value.trimmed().isEmpty();
        } else {
            equal = displayText(v) == condition.value;
        }
        if (equal && !all)
            return true;
        if (!equal && all)
            return false;
    }
    return all;
}

void Dataset::refreshVisible()
{
    for (const Filter::Condition &condition : m_filter.conditions) {
        const int index = fieldIndex(condition.field);
        if (index < 0)
            throw DatabaseError(errors::fieldNotFound(condition.field, describe()));
        if (isNumeric(m_fields[index].kind) && !condition.value.trimmed().isEmpty() && !filterNumber(condition.value))
            throw DatabaseError(QStringLiteral("Valor \"%1\" inválido para o campo numérico \"%2\" no filtro da %3")
                                    .arg(condition.value, condition.field, describe()));
    }
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        if (matches(m_rows[i]))
            m_visible.append(i);
    }
    first();
}

// ---- Query ----

void Query::load(Database &db, FieldList &fields, QVector<Row> &rows)
{
    db.runQuery(m_sql, m_params, fields, rows);
}

QString Query::describe() const
{
    return QStringLiteral("consulta");
}

// ---- Table (reading) ----

void Table::load(Database &db, FieldList &fields, QVector<Row> &rows)
{
    m_path = db.tableFile(m_name);
    db.readTable(m_name, fields, rows);
    m_state = State::Browse;
    m_pending.clear();
}

QString Table::describe() const
{
    return QStringLiteral("tabela \"%1\"").arg(m_name);
}

QString Table::filePath() const
{
    return isOpen() ? m_path : QString();
}

}  // namespace payroll
