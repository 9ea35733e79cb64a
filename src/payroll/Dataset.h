#pragma once

#include "payroll/DatabaseError.h"
#include "payroll/Field.h"
#include "payroll/Filter.h"

#include "core/Money.h"
#include "core/NameCache.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace payroll {

class Database;

// What every table and query of the payroll offers: pointed at a company
// folder while closed, opened, then read row by row with a cursor.
//
// Cursor rules (those of the old engine): open() puts the cursor on the
// first row; next() past the last row leaves the cursor on the last row and
// sets eof(); prior() before the first sets bof(); an empty set is both.
// Field names are case-insensitive. Reading a field that does not exist
// throws DatabaseError naming the field and the table.
class Dataset {
public:
    virtual ~Dataset();
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    // The company folder. Changing it while open throws DatabaseError.
    void setFolder(const QString &folder);
    const QString &folder() const { return m_folder; }

    void open();  // throws DatabaseError (missing folder/table, damaged file, bad SQL)
    void close();
    bool isOpen() const { return m_open; }

    const FieldList &fields() const;
    int fieldIndex(const QString &name) const;  // -1 when absent

    int rowCount() const;  // visible rows (after the filter)
    bool isEmpty() const { return rowCount() == 0; }
    void first();
    void last();
    void next();
    void prior();
    bool eof() const;
    bool bof() const;
    int recNo() const;  // 0-based index among visible rows; -1 when empty
    void setRecNo(int visibleRow);

    // Current row. Empty fields read as "", 0, zero money, the null date.
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const;
    QString text(const QString &field) const;  // displayText() of the value
    double number(const QString &field) const;
    core::Money money(const QString &field) const;  // to nearest 1/10000
    QDate date(const QString &field) const;
    Row currentRow() const;
    // A loop over many rows finds its fields once: requiredField() throws
    // DatabaseError as value() does (closed, or no such field), and the
    // place then reads the current row's value or text.
    int requiredField(const QString &field) const;
    QVariant valueAt(int field) const;
    QString textAt(int field) const;

    // Moves to the first visible row whose field equals the value (as text,
    // case-sensitive), or starts with it when `prefix`. Leaves the cursor
    // where it was and returns false when nothing matches.
    bool locate(const QString &field, const QString &value, bool prefix = false);

    void setFilter(const Filter &filter);  // cursor to the first visible row
    void clearFilter();
    const Filter &filter() const { return m_filter; }

protected:
    Dataset() = default;
    // Subclasses produce the rows on open.
    virtual void load(Database &db, FieldList &fields, QVector<Row> &rows) = 0;
    virtual QString describe() const = 0;  // table or query name, for messages
    void requireClosed(const char *operation) const;
    // For writable tables: the rows as loaded and the mapping of visible rows.
    QVector<Row> &rows() { return m_rows; }
    int currentSourceRow() const;
    void refreshVisible();

private:
    bool matches(const Row &row) const;

    QString m_folder;
    bool m_open = false;
    FieldList m_fields;
    // Names already looked up, as the caller spelled them: reports ask for
    // the same few fields row after row.
    core::NameCache m_fieldLookup;
    QStringList m_lookupFields;  // the fields m_fieldLookup answers for
    QVector<Row> m_rows;
    QVector<int> m_visible;  // indexes into m_rows
    Filter m_filter;
    int m_cursor = -1;
    bool m_eof = true;
    bool m_bof = true;
};

// A query: SQL text lines joined as the old engine did (one blank-free join,
// each line as written), with '?' where a value goes, values bound in order.
class Query : public Dataset {
public:
    Query() = default;
    QStringList &sql() { return m_sql; }
    void setSql(const QStringList &lines)
    {
        requireClosed("alterar o SQL");
        m_sql = lines;
    }
    void setParams(const QVariantList &params)
    {
        requireClosed("alterar os parâmetros");
        m_params = params;
    }
    const QVariantList &params() const { return m_params; }

protected:
    void load(Database &db, FieldList &fields, QVector<Row> &rows) override;
    QString describe() const override;

private:
    QStringList m_sql;
    QVariantList m_params;
};

// A table opened by name ("CADFUN", "TabRubricas.DB"), all rows in file
// order. The payroll tables that Quiravo maintains are written through it:
// edit()/setValue()/post() change a row in place; insert() and remove()
// rewrite the table safely (see ParadoxFile.h). Every write checks first that
// no secondary index covers a changed field.
class Table : public Dataset {
public:
    Table() = default;
    explicit Table(const QString &name) : m_name(name) { }
    void setTableName(const QString &name)
    {
        requireClosed("alterar a tabela");
        m_name = name;
    }
    const QString &tableName() const { return m_name; }
    QString filePath() const;  // resolved .DB file while open

    enum class State { Browse, Edit, Insert };
    State state() const { return m_state; }
    void edit();
    void insert();                                               // an empty row, written on post()
    void setValue(const QString &field, const QVariant &value);  // starts an edit when browsing
    // What a data-bound control shows: the pending value while editing or
    // inserting, else the current row's.
    QVariant editValue(const QString &field) const;
    void post();  // writes to the file; on failure the file is as before and the change stays pending
    void cancel();
    void remove();  // deletes the current row from the file

protected:
    void load(Database &db, FieldList &fields, QVector<Row> &rows) override;
    QString describe() const override;

private:
    QString m_name;
    QString m_path;
    State m_state = State::Browse;
    Row m_pending;
};

}  // namespace payroll
