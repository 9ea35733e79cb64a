/*
 * Puts a MemTable behind Qt's table model interface, translating grid columns to field indexes and
 * values to and from text. Reads go straight to the table, with no copy kept here, and the table's
 * signals are turned into the model's own notifications. An edit is parsed by field type and
 * stored through the table, and the view learns of it by the same signals. A cell that cannot be
 * read shows empty and a refused edit returns false, so table errors do not reach the view.
 */
#include "MemTableModel.h"

#include "DateText.h"

#include <optional>

namespace core {

namespace {

const QString kYes = QStringLiteral("SIM");
const QString kNo = QStringLiteral("NÃO");

QString displayText(FieldType type, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Boolean: return value.toBool() ? kYes : kNo;
    case FieldType::Currency: return value.value<Money>().formatGrouped2to4();
    case FieldType::Date: return formatDate(value.toDate());
    case FieldType::Text:
    case FieldType::Integer: break;
    }
    return value.toString();
}

QString editText(FieldType type, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (type == FieldType::Currency)
        return value.value<Money>().formatGeneral();  // every decimal, no grouping
    return displayText(type, value);
}

// What a typed text means for a field; nullopt when it means nothing.
std::optional<QVariant> parsedText(FieldType type, const QString &text)
{
    // There are three outcomes: nullopt refuses the text, a null QVariant empties the field, and
    // anything else is the new value.
    const QString trimmed = text.trimmed();
    switch (type) {
    // The untrimmed text is passed on, so spaces typed around it are kept.
    case FieldType::Text: return QVariant(text);
    case FieldType::Boolean:
        if (trimmed.isEmpty())
            return QVariant();
        if (trimmed.compare(kYes, Qt::CaseInsensitive) == 0
            || trimmed.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (trimmed.compare(kNo, Qt::CaseInsensitive) == 0
            || trimmed.compare(QStringLiteral("NAO"), Qt::CaseInsensitive) == 0
            || trimmed.compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        return std::nullopt;
    case FieldType::Currency:
        if (trimmed.isEmpty())
            return QVariant();
        if (const auto money = Money::parse(trimmed))
            return QVariant::fromValue(*money);
        return std::nullopt;
    case FieldType::Date:
        if (isBlankDate(text))
            return QVariant();
        if (const auto date = tryParseDate(trimmed))
            return QVariant(*date);
        return std::nullopt;
    case FieldType::Integer: {
        if (trimmed.isEmpty())
            return QVariant();
        bool ok = false;
        // toInt() fails on overflow as it does on letters: both 3000000000 and 12a are refused.
        const int n = trimmed.toInt(&ok);
        return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
    }
    }
    return std::nullopt;
}

}  // namespace

MemTableModel::MemTableModel(MemTable *table, QVector<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_columns(std::move(columns))
{
    for (const Column &column : m_columns) {
        table->field(column.field);  // an unknown field is a mistake of the caller: say so now
        m_fieldIndexes.append(table->fieldIndex(column.field));
    }
    connect(table, &MemTable::aboutToReset, this, [this] { beginResetModel(); });
    connect(table, &MemTable::reset, this, [this] { endResetModel(); });
    // Qt wants beginInsertRows() before the rows change and endInsertRows() after, and likewise
    // for removal and reset. The table's paired signals mark just these moments, so their order in
    // MemTable must be kept.
    connect(table, &MemTable::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(table, &MemTable::rowInserted, this, [this](int) { endInsertRows(); });
    connect(table, &MemTable::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(table, &MemTable::rowRemoved, this, [this](int) { endRemoveRows(); });
    // The whole row is announced, since a calculated column may depend on the field that changed.
    // Without columns there is no last cell to name.
    connect(table, &MemTable::rowChanged, this, [this](int row) {
        if (!m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // QPointer is already null when destroyed() is emitted, so the reset makes the views ask again
    // and get 0 rows.
    connect(table, &MemTable::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

// Guards each use of a cell's index: it fails for a destroyed table, for another model's index and
// for a row that no longer exists, such as one kept from before close().
bool MemTableModel::isShown(const QModelIndex &index) const
{
    return m_table && index.isValid() && index.model() == this && !index.parent().isValid() && index.row() < rowCount()
        && index.column() < columnCount();
}

int MemTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table)
        return 0;
    return m_table->rowCount();
}

int MemTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant MemTableModel::data(const QModelIndex &index, int role) const
{
    if (!isShown(index))
        return {};
    // The column is a position in the grid, not in the table: m_fieldIndexes gives the field it
    // shows.
    const FieldType type = m_table->fields()[m_fieldIndexes[index.column()]].type;
    if (role == Qt::TextAlignmentRole) {
        const bool number = type == FieldType::Currency || type == FieldType::Integer;
        return QVariant::fromValue(
            Qt::Alignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    try {
        const QVariant value = m_table->valueAt(index.row(), m_fieldIndexes[index.column()]);
        return role == Qt::DisplayRole ? displayText(type, value) : editText(type, value);
    } catch (const std::exception &) {
        // A grid must not bring the program down over one cell it cannot show.
        return {};
    }
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].title;
    // Row headers come from the base class, which numbers them from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex &index) const
{
    if (!isShown(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Calculated fields stay read-only, in step with the table, which throws when one is written.
    if (m_editable && !m_table->fields()[m_fieldIndexes[index.column()]].calc)
        result |= Qt::ItemIsEditable;
    return result;
}

bool MemTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags() gives no editable flag for a cell that is not shown, so the index and m_table can be
    // used after this test.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = m_fieldIndexes[index.column()];
    QVariant stored = value;
    // Only text is parsed here; a bool, date or number from an editor goes on as it is, for the
    // table to convert or refuse.
    if (value.typeId() == QMetaType::QString) {
        const auto parsed = parsedText(m_table->fields()[field].type, value.toString());
        if (!parsed)
            return false;
        stored = *parsed;
    }
    try {
        // Storing emits rowChanged(), which the constructor turns into dataChanged(), so none is
        // emitted here. The edited row also becomes current, which first posts a pending change of
        // another row; if that post is refused, this edit fails too.
        m_table->setValueAt(index.row(), field, stored);
    } catch (const std::exception &) {
        return false;  // a value of the wrong kind, or a before-post check that said no
    }
    return true;
}

}  // namespace core
