/*
 * Keeps rows of QVariant values in memory behind a cursor, with a state that says whether the
 * current row is only browsed or holds a pending change. A write is first converted to the field's
 * type, then stored in the current row, where it stays pending until posted or cancelled; moving
 * the cursor posts it, and posting runs the hook. A calculated field has its function run on each
 * read. Changes to the set of rows are announced before and after they happen, so that a grid
 * model can follow. Misuse is reported by throwing MemTableError.
 */
#include "MemTable.h"

#include "DateText.h"
#include "TextHelpers.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace core {

namespace {

// Names the field's type in the error message of converted(). The switch has no default, so a
// compiler can warn when a FieldType is added without a word here.
QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Text: return QStringLiteral("texto");
    case FieldType::Boolean: return QStringLiteral("lógico");
    case FieldType::Currency: return QStringLiteral("moeda");
    case FieldType::Date: return QStringLiteral("data");
    case FieldType::Integer: return QStringLiteral("inteiro");
    }
    return {};
}

// Goes by exact type id: a bool is not a whole number here, so converted() refuses it for an
// Integer or Currency field instead of storing 0 or 1.
bool isWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

bool isFloating(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

}  // namespace

MemTable::MemTable(QString name, QVector<FieldDef> fields, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_fields(std::move(fields))
{
    // The width ends at the last stored field. A calculated field before it keeps an unused slot,
    // so that a field index is also the position in the row. With A, B (calculated), C, D
    // (calculated) the width is 3: C sits at position 2 and D has no slot.
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_fields[i].calc)
            m_storedWidth = i + 1;
    }
}

int MemTable::fieldIndex(const QString &field) const
{
    // The scan goes in field order, so the first of two names that differ only in case wins.
    // Remembering its result is right only while m_fields stays as the constructor left it.
    return m_fieldLookup.find(field, [this](const QString &wanted) {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (sameNameIgnoringCase(m_fields[i].name, wanted))
                return i;
        }
        return -1;
    });
}

const FieldDef &MemTable::field(const QString &name) const
{
    return m_fields[requireField(name)];
}

void MemTable::open()
{
    // Opening an open table keeps its rows and tells nobody.
    if (isOpen())
        return;
    emit aboutToReset();
    m_rows.clear();
    m_backup.clear();
    m_state = State::Browse;
    m_current = -1;
    m_eof = m_bof = true;
    emit reset();
}

void MemTable::close()
{
    if (!isOpen())
        return;
    // Posting comes before anything is dropped: if the hook throws, the table stays open with its
    // rows and the change still pending.
    checkBrowse();
    emit aboutToReset();
    m_rows.clear();
    m_backup.clear();
    m_state = State::Inactive;
    m_current = -1;
    m_eof = m_bof = true;
    emit reset();
}

int MemTable::rowCount() const
{
    return int(m_rows.size());
}

void MemTable::setCurrentRow(int row)
{
    requireOpen();
    // Checked before the pending change is posted, so a bad index throws without side effects.
    if (row < 0 || row >= rowCount())
        throw MemTableError(QStringLiteral("%1: linha %2 inexistente").arg(m_name).arg(row).toStdString());
    checkBrowse();
    setCursor(row);
}

void MemTable::first()
{
    requireOpen();
    checkBrowse();
    // On an empty table setCursor() clears both flags, but eof() and bof() also test the row count
    // and still read true.
    setCursor(isEmpty() ? -1 : 0);
}

void MemTable::last()
{
    requireOpen();
    checkBrowse();
    setCursor(rowCount() - 1);
}

// Running past the last row keeps m_current there and raises m_eof, so a loop from first() until
// eof() visits each row once. With 2 rows the cursor goes 0, 1, then 1 with eof; a further call
// does nothing.
void MemTable::next()
{
    requireOpen();
    checkBrowse();
    if (m_eof || isEmpty())
        return;
    if (m_current + 1 < rowCount()) {
        setCursor(m_current + 1);
    } else {
        m_bof = false;
        m_eof = true;
    }
}

void MemTable::prior()
{
    requireOpen();
    checkBrowse();
    if (m_bof || isEmpty())
        return;
    if (m_current > 0) {
        setCursor(m_current - 1);
    } else {
        // A table of one row may just have been run past its end, so m_eof has to be cleared here
        // too.
        m_eof = false;
        m_bof = true;
    }
}

void MemTable::insert()
{
    requireOpen();
    checkBrowse();
    // The new row takes the current index and pushes the current row down by one. An empty table
    // has m_current at -1, which is no place to insert, hence 0.
    insertAt(isEmpty() ? 0 : m_current);
}

void MemTable::append()
{
    requireOpen();
    checkBrowse();
    insertAt(rowCount());
}

void MemTable::appendRow(QVector<QVariant> values)
{
    requireOpen();
    checkBrowse();
    if (values.size() > m_fields.size())
        throw MemTableError(QStringLiteral("%1: %2 valores para %3 campos")
                                .arg(m_name)
                                .arg(values.size())
                                .arg(m_fields.size())
                                .toStdString());
    // All values are checked and converted before the row goes in, so a refused value throws with
    // no row added. A pending change of another row has been posted by then.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &given = std::as_const(values)[i];
        // A null is let through, so that a caller can fill the positions up to a stored field that
        // comes after a calculated one.
        if (m_fields[i].calc && !given.isNull())
            throw MemTableError(QStringLiteral("%1: o campo calculado '%2' não pode ser alterado")
                                    .arg(m_name, m_fields[i].name)
                                    .toStdString());
        if (!storedAsGiven(i, given))
            values[i] = normalized(i, given);
    }
    values.resize(m_storedWidth);  // the calculated fields after it are known empty
    insertAt(rowCount(), std::move(values));
    try {
        post();
    } catch (...) {
        // When the hook throws, post() leaves the state at Insert, and that is what makes cancel()
        // take the new row out again.
        cancel();
        throw;
    }
}

// Callers post first, because m_currentBeforeInsert has room for one insert only. The state
// changes before rowInserted() goes out but the cursor moves after it, so a listener of that
// signal still reads the old currentRow().
void MemTable::insertAt(int row, QVector<QVariant> values)
{
    m_currentBeforeInsert = m_current;
    emit rowAboutToBeInserted(row);
    if (values.isEmpty())
        values.resize(m_storedWidth);
    m_rows.insert(row, std::move(values));
    m_state = State::Insert;
    emit rowInserted(row);
    setCursor(row);
}

// Does not post, so the hook is not run for a row that is going away.
void MemTable::remove()
{
    requireOpen();
    requireCurrent();
    const int row = m_current;
    // A pending edit dies with its row; a pending insert simply goes away.
    m_backup.clear();
    m_state = State::Browse;
    emit rowAboutToBeRemoved(row);
    m_rows.remove(row);
    emit rowRemoved(row);
    // The following row slides into the freed index. Of 3 rows, removing row 1 leaves the cursor
    // at 1, on the old row 2; removing row 2 gives min(2, 1) = 1, the new last row.
    moveAfterRemoval(std::min(row, rowCount() - 1));
}

void MemTable::post()
{
    requireOpen();
    if (m_state == State::Browse)
        return;
    // The hook runs while the state is still Edit or Insert, so values it sets join the change
    // being posted. If it throws, state and backup are untouched and the change stays pending. It
    // must not move the cursor: checkBrowse() would call post() again from inside it.
    if (m_beforePost)
        m_beforePost(*this);
    m_state = State::Browse;
    m_backup.clear();
    if (m_current >= 0)
        emit rowChanged(m_current);
}

void MemTable::cancel()
{
    requireOpen();
    if (m_state == State::Insert) {
        const int row = m_current;
        // The old index fits again once the new row is out: an insert before row 2 pushed that row
        // to 3 and the removal brings it back, while an append moved no earlier row.
        const int back = m_currentBeforeInsert;
        m_state = State::Browse;
        emit rowAboutToBeRemoved(row);
        m_rows.remove(row);
        emit rowRemoved(row);
        moveAfterRemoval(std::clamp(back, 0, rowCount() - 1));
    } else if (m_state == State::Edit) {
        // The backup is the whole row from before the first write of this edit, so one assignment
        // undoes every later write, the hook's included.
        m_rows[m_current] = m_backup;
        m_backup.clear();
        m_state = State::Browse;
        emit rowChanged(m_current);
    }
}

bool MemTable::locate(const QString &field, const QVariant &value)
{
    requireOpen();
    const int index = requireField(field);
    checkBrowse();
    // Converted but not cut to the field's size: where "ABCD" was stored as "ABC" in a field of
    // size 3, a search for "ABCD" does not match it.
    const QVariant wanted = converted(index, value);
    // The search starts at row 0 wherever the cursor is, and goes through valueAt() so that
    // calculated fields can be searched too.
    for (int row = 0; row < rowCount(); ++row) {
        if (sameValue(index, valueAt(row, index), wanted)) {
            setCursor(row);
            return true;
        }
    }
    return false;
}

QVariant MemTable::value(const QString &field) const
{
    requireOpen();
    const int index = requireField(field);
    if (m_current < 0)
        return {};
    return valueAt(m_current, index);
}

void MemTable::setValue(const QString &field, const QVariant &value)
{
    requireOpen();
    setFieldValue(requireField(field), value);
}

void MemTable::setFieldValue(int index, const QVariant &value)
{
    requireCurrent();
    if (m_fields[index].calc)
        throw MemTableError(QStringLiteral("%1: o campo calculado '%2' não pode ser alterado")
                                .arg(m_name, m_fields[index].name)
                                .toStdString());
    // Converted before the state changes: a refused value throws here and leaves a browsed row in
    // Browse, with no edit to cancel.
    const QVariant stored = normalized(index, value);
    // Only the first write of an edit takes the backup. An inserted row needs none, since cancel()
    // removes it whole.
    if (m_state == State::Browse) {
        m_backup = m_rows[m_current];
        m_state = State::Edit;
    }
    m_rows[m_current][index] = stored;
    emit rowChanged(m_current);
}

bool MemTable::isNull(const QString &field) const
{
    return value(field).isNull();
}

QString MemTable::text(const QString &field) const
{
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    switch (m_fields[requireField(field)].type) {
    case FieldType::Currency: return v.value<Money>().formatGeneral();
    case FieldType::Date: return formatDate(v.toDate());
    // These words differ from the SIM and NÃO that MemTableModel shows in a grid.
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Text:
    case FieldType::Integer: break;
    }
    return v.toString();
}

Money MemTable::money(const QString &field) const
{
    const int index = requireField(field);
    const QVariant v = value(field);
    // Null is answered before the type is looked at, so an empty Date or Boolean field gives zero
    // while a filled one throws. boolean() and date() use the same order.
    if (v.isNull())
        return {};
    if (m_fields[index].type == FieldType::Currency)
        return v.value<Money>();
    if (m_fields[index].type == FieldType::Integer)
        return Money::fromInteger(v.toInt());
    if (m_fields[index].type == FieldType::Text) {
        if (const auto parsed = Money::parse(v.toString()))
            return *parsed;
        throw MemTableError(QStringLiteral("%1: '%2' não é um valor válido (campo %3)")
                                .arg(m_name, v.toString(), m_fields[index].name)
                                .toStdString());
    }
    throw MemTableError(
        QStringLiteral("%1: o campo '%2' não é numérico").arg(m_name, m_fields[index].name).toStdString());
}

bool MemTable::boolean(const QString &field) const
{
    const int index = requireField(field);
    const QVariant v = value(field);
    if (v.isNull())
        return false;
    if (m_fields[index].type != FieldType::Boolean)
        throw MemTableError(
            QStringLiteral("%1: o campo '%2' não é lógico").arg(m_name, m_fields[index].name).toStdString());
    return v.toBool();
}

QDate MemTable::date(const QString &field) const
{
    const int index = requireField(field);
    const QVariant v = value(field);
    if (v.isNull())
        return {};
    switch (m_fields[index].type) {
    case FieldType::Date: return v.toDate();
    // Some tables keep a date as the typed text: read it as the date it names.
    case FieldType::Text: return parseDate(v.toString(), m_fields[index].name);
    default:
        throw MemTableError(
            QStringLiteral("%1: o campo '%2' não é uma data").arg(m_name, m_fields[index].name).toStdString());
    }
}

QVariant MemTable::valueAt(int row, int fieldIndex) const
{
    requireOpen();
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        throw MemTableError(QStringLiteral("%1: campo %2 inexistente").arg(m_name).arg(fieldIndex).toStdString());
    if (row < 0 || row >= rowCount())
        throw MemTableError(QStringLiteral("%1: linha %2 inexistente").arg(m_name).arg(row).toStdString());
    const FieldDef &def = m_fields[fieldIndex];
    // Computed anew on each read and brought to the field's type, so readers get the same kinds of
    // value as from a stored field. The function must not read its own field on the same row, or
    // it would call itself without end.
    if (def.calc)
        return normalized(fieldIndex, def.calc(*this, row));
    return m_rows[row][fieldIndex];
}

// The reference points into the row itself: use it before the table changes, since storing,
// removing or closing can overwrite or free the value.
const QVariant &MemTable::storedAt(int row, int fieldIndex) const
{
    requireOpen();
    if (fieldIndex < 0 || fieldIndex >= m_fields.size() || m_fields[fieldIndex].calc)
        throw MemTableError(
            QStringLiteral("%1: campo %2 inexistente ou calculado").arg(m_name).arg(fieldIndex).toStdString());
    if (row < 0 || row >= rowCount())
        throw MemTableError(QStringLiteral("%1: linha %2 inexistente").arg(m_name).arg(row).toStdString());
    return m_rows[row][fieldIndex];
}

QVariant MemTable::valueAt(int row, const QString &field) const
{
    requireOpen();
    return valueAt(row, requireField(field));
}

void MemTable::setValueAt(int row, int fieldIndex, const QVariant &value)
{
    requireOpen();
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        throw MemTableError(QStringLiteral("%1: campo %2 inexistente").arg(m_name).arg(fieldIndex).toStdString());
    // After a move to another row the state is Browse, so a pending state found below belongs to
    // this very row.
    if (row != m_current)
        setCurrentRow(row);
    if (m_state != State::Browse) {
        setFieldValue(fieldIndex, value);
        return;
    }
    // Kept outside the try: a refused value throws before the edit starts, so there is nothing to
    // cancel.
    setFieldValue(fieldIndex, value);
    try {
        post();
    } catch (...) {
        cancel();  // the check said no: the row stays as it was
        throw;
    }
}

// True means the value can go into the row with no conversion and no cut. An empty text or an
// invalid date answers false, so that normalized() turns it into a null. A size of 0 or less sets
// no limit.
bool MemTable::storedAsGiven(int fieldIndex, const QVariant &value) const
{
    const FieldDef &def = m_fields[fieldIndex];
    switch (def.type) {
    case FieldType::Text: {
        if (value.typeId() != QMetaType::QString)
            return false;
        const auto &text = *static_cast<const QString *>(value.constData());
        return !text.isEmpty() && (def.size <= 0 || text.size() <= def.size);
    }
    case FieldType::Currency: return value.typeId() == qMetaTypeId<Money>();
    case FieldType::Integer: return value.typeId() == QMetaType::Int;
    case FieldType::Boolean: return value.typeId() == QMetaType::Bool;
    case FieldType::Date:
        return value.typeId() == QMetaType::QDate && static_cast<const QDate *>(value.constData())->isValid();
    }
    return false;
}

QVariant MemTable::normalized(int fieldIndex, const QVariant &value) const
{
    // A value of the field's own type (a text that fits) is stored as
    // given: tables of thousands of rows are filled this way.
    if (storedAsGiven(fieldIndex, value))
        return value;
    const FieldDef &def = m_fields[fieldIndex];
    if (def.type == FieldType::Text && value.typeId() == QMetaType::QString) {
        const auto &text = *static_cast<const QString *>(value.constData());
        if (text.isEmpty())
            return {};
        // Only a non-empty text that does not fit gets here, so def.size is above 0: with size 5,
        // "ABCDEFG" is kept as "ABCDE".
        return QVariant(text.left(def.size));
    }
    QVariant v = converted(fieldIndex, value);
    // Cuts texts made from another type: the number 12345 in a field of size 3 becomes "123".
    if (def.type == FieldType::Text && def.size > 0 && !v.isNull()) {
        const QString s = v.toString();
        if (s.size() > def.size)
            v = s.left(def.size);
    }
    return v;
}

// Returns a null or a value of the field's own type, and throws for the rest. sameValue() and the
// typed readers count on that.
QVariant MemTable::converted(int fieldIndex, const QVariant &value) const
{
    if (value.isNull())
        return {};
    const FieldDef &def = m_fields[fieldIndex];
    auto wrongType = [&]() {
        return MemTableError(QStringLiteral("%1: valor de tipo %2 inválido para o campo '%3' (%4)")
                                 .arg(m_name, QString::fromLatin1(value.typeName()), def.name, typeName(def.type))
                                 .toStdString());
    };
    switch (def.type) {
    case FieldType::Text: {
        QString s;
        if (value.typeId() == QMetaType::QString)
            s = value.toString();
        else if (value.typeId() == QMetaType::QChar || isWholeNumber(value))
            s = value.toString();
        else if (value.typeId() == QMetaType::QDate)
            s = formatDate(value.toDate());
        else
            throw wrongType();
        // An empty text is an empty field, as the old string fields kept it.
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Boolean:
        if (value.typeId() != QMetaType::Bool)
            throw wrongType();
        return value;
    case FieldType::Currency:
        if (value.typeId() == qMetaTypeId<Money>())
            return value;
        if (isWholeNumber(value))
            return QVariant::fromValue(Money::fromInteger(value.toLongLong()));
        if (isFloating(value))
            return QVariant::fromValue(Money::fromDouble(value.toDouble()));
        throw wrongType();
    case FieldType::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString)
            d = parseDate(value.toString(), def.name);
        else
            throw wrongType();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Integer: {
        if (!isWholeNumber(value))
            throw wrongType();
        const qlonglong n = value.toLongLong();
        // Compared as 64-bit before narrowing, so 3000000000 is refused instead of wrapping to a
        // negative int.
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw wrongType();
        return QVariant(int(n));
    }
    }
    throw wrongType();
}

bool MemTable::sameValue(int fieldIndex, const QVariant &a, const QVariant &b) const
{
    // Two nulls are equal, so locate() with a null value finds the first row where the field is
    // empty.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    switch (m_fields[fieldIndex].type) {
    case FieldType::Text: return a.toString() == b.toString();
    case FieldType::Boolean: return a.toBool() == b.toBool();
    case FieldType::Currency: return a.value<Money>() == b.value<Money>();
    case FieldType::Date: return a.toDate() == b.toDate();
    case FieldType::Integer: return a.toInt() == b.toInt();
    }
    return false;
}

void MemTable::requireOpen() const
{
    if (!isOpen())
        throw MemTableError(QStringLiteral("%1: a tabela está fechada").arg(m_name).toStdString());
}

void MemTable::requireCurrent() const
{
    if (m_current < 0 || m_current >= rowCount())
        throw MemTableError(QStringLiteral("%1: não há registro atual").arg(m_name).toStdString());
}

int MemTable::requireField(const QString &field) const
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw MemTableError(QStringLiteral("%1: campo '%2' não encontrado").arg(m_name, field).toStdString());
    return index;
}

void MemTable::checkBrowse()
{
    // An exception from the hook passes through here and stops the caller before it moves the
    // cursor.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void MemTable::moveAfterRemoval(int row)
{
    // The old index names another row now (or none): always tell listeners.
    m_eof = m_bof = false;
    m_current = isEmpty() ? -1 : row;
    emit currentRowChanged(m_current);
}

void MemTable::setCursor(int row)
{
    // Cleared even when the row stays the same: last() called after running past the end must make
    // eof() false again.
    m_eof = m_bof = false;
    if (row == m_current)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

}  // namespace core
