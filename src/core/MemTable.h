#pragma once

#include "Money.h"
#include "NameCache.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <stdexcept>

namespace core {

class MemTable;

enum class FieldType { Text, Boolean, Currency, Date, Integer };

// A calculated field computes its value from the row it is read on.
using CalcFunction = std::function<QVariant(const MemTable &table, int row)>;

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;            // characters, Text only; a longer text is cut on store
    CalcFunction calc = {};  // set for a calculated field (never stored)
};

// Misuse of a table: a closed table, an unknown field name, no current row.
class MemTableError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// An in-memory table with a cursor, as the case page keeps them.
//
// Values are QVariant: Text QString, Boolean bool, Currency core::Money,
// Date QDate, Integer int; a null QVariant is an empty field.
//
// Order rules the readers rely on:
//  - insert() puts a new row immediately before the current row (into an
//    empty table: as its only row) and makes it current;
//  - append() puts it at the end and makes it current;
//  - locate() makes the found row current and leaves the cursor where it was
//    when nothing is found;
//  - remove() deletes the current row; the row after it (or the new last row)
//    becomes current.
//
// Editing: setValue() on a browsed row starts an edit; insert()/append()
// start an insert. post() keeps the change (running the before-post hook
// first); cancel() drops it (an inserted row disappears, an edited row gets
// its old values back). Moving the cursor, locating or closing posts a
// pending change first.
//
// Cursor: first() and last() set the current row; next() past the last row
// and prior() before the first leave it in place and set eof()/bof().
// An empty table is both eof() and bof(); its fields read as empty.
class MemTable : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    MemTable(QString name, QVector<FieldDef> fields, QObject *parent = nullptr);

    const QString &name() const { return m_name; }
    const QVector<FieldDef> &fields() const { return m_fields; }
    int fieldIndex(const QString &field) const;        // case-insensitive; -1 when absent
    const FieldDef &field(const QString &name) const;  // throws MemTableError

    void open();   // an open table may be empty
    void close();  // drops every row
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    int rowCount() const;
    bool isEmpty() const { return rowCount() == 0; }
    int currentRow() const { return m_current; }  // -1 when empty
    void setCurrentRow(int row);                  // posts first

    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof || rowCount() == 0; }
    bool bof() const { return m_bof || rowCount() == 0; }

    void insert();
    void append();
    // Appends a row holding these values of the leading fields, the others
    // empty, and posts it: one change for listeners instead of one per
    // field. A refused post takes the row back out. Values given as rvalue
    // become the row itself (a table of thousands of rows is filled so).
    void appendRow(QVector<QVariant> values);
    void remove();
    void post();
    void cancel();
    // Runs before every post (JvMovTrabalhadorBeforePost and the like).
    void setBeforePost(std::function<void(MemTable &)> hook) { m_beforePost = std::move(hook); }

    bool locate(const QString &field, const QVariant &value);

    // Current row.
    QVariant value(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);
    bool isNull(const QString &field) const;
    QString text(const QString &field) const;  // empty when null
    Money money(const QString &field) const;   // zero when null
    bool boolean(const QString &field) const;  // false when null
    QDate date(const QString &field) const;    // null date when null
    void clearValue(const QString &field) { setValue(field, QVariant()); }

    // Any row, for grids and readers that walk by index.
    QVariant valueAt(int row, int fieldIndex) const;
    QVariant valueAt(int row, const QString &field) const;
    // A stored field's value as kept, without a copy: for readers of every
    // row of a large table. Throws MemTableError for a calculated field.
    const QVariant &storedAt(int row, int fieldIndex) const;
    // Makes `row` current (posting a pending change of another row) and
    // stores the value; a row that was only browsed is posted at once, as a
    // grid cell edit is (a refused post leaves the row as it was), while a
    // pending insert or edit of it stays pending.
    void setValueAt(int row, int fieldIndex, const QVariant &value);

signals:
    void aboutToReset();
    void reset();                        // opened, closed
    void rowAboutToBeInserted(int row);  // lets a grid model announce the change
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentRowChanged(int row);

private:
    bool storedAsGiven(int fieldIndex, const QVariant &value) const;   // of the field's type, a text that fits
    QVariant normalized(int fieldIndex, const QVariant &value) const;  // cut to size
    QVariant converted(int fieldIndex, const QVariant &value) const;   // typed, not cut
    bool sameValue(int fieldIndex, const QVariant &a, const QVariant &b) const;
    void setCursor(int row);  // clears eof/bof, tells listeners
    void moveAfterRemoval(int row);
    void insertAt(int row, QVector<QVariant> values = {});  // an empty row when none are given
    void requireOpen() const;
    void requireCurrent() const;
    int requireField(const QString &field) const;
    void setFieldValue(int index, const QVariant &value);  // setValue once the field is known
    void checkBrowse();                                    // posts a pending edit or insert

    QString m_name;
    QVector<FieldDef> m_fields;
    // Names already looked up, as the caller spelled them: the fields are
    // fixed, and the same few names are asked for row after row.
    core::NameCache m_fieldLookup;
    // A row keeps the fields up to the last stored one: calculated fields
    // after it take no room.
    int m_storedWidth = 0;
    QVector<QVector<QVariant>> m_rows;
    QVector<QVariant> m_backup;  // values before the pending edit
    std::function<void(MemTable &)> m_beforePost;
    State m_state = State::Inactive;
    int m_current = -1;
    int m_currentBeforeInsert = -1;  // where cancel() of an insert goes back to
    bool m_eof = true;
    bool m_bof = true;
};

}  // namespace core
