#include "RelationGrid.h"

#include "core/Messages.h"
#include "payroll/Dataset.h"

#include <QComboBox>
#include <QLineEdit>

namespace maintenance::ui {

namespace {

bool isHomolognet(int column)
{
    return column == RelationModel::Homolognet || column == RelationModel::DescRubrica;
}

bool isRelation(int column)
{
    return column >= RelationModel::Homolognet && column <= RelationModel::DescRubricaTRCT;
}

QString relationField(int column)
{
    return isHomolognet(column) ? QStringLiteral("HOMOLOGNET") : QStringLiteral("COD_TRCT01");
}

}  // namespace

RelationModel::RelationModel(payroll::Table &histfp, QObject *parent)
    : QAbstractTableModel(parent), m_histfp(histfp) { }

void RelationModel::reload()
{
    beginResetModel();
    dropPending();
    m_homolognetCodes = referenceCodes(m_histfp.folder(), QStringLiteral("HOMOLOGNET"));
    m_trctCodes = referenceCodes(m_histfp.folder(), QStringLiteral("COD_TRCT01"));
    m_homolognetDesc.clear();
    m_trctDesc.clear();
    for (const ReferenceCode &c : m_homolognetCodes)
        m_homolognetDesc.insert(c.code, c.description);
    for (const ReferenceCode &c : m_trctCodes)
        m_trctDesc.insert(c.code, c.description);
    readItems();
    endResetModel();
}

void RelationModel::readItems()
{
    m_items.clear();
    if (!m_histfp.isOpen() || m_histfp.isEmpty())
        return;
    const int current = m_histfp.recNo();
    for (int row = 0; row < m_histfp.rowCount(); ++row) {
        m_histfp.setRecNo(row);
        m_items.append({m_histfp.text(QStringLiteral("HCODIGO")), m_histfp.text(QStringLiteral("HNOME")),
                        m_histfp.text(QStringLiteral("HOMOLOGNET")), m_histfp.text(QStringLiteral("COD_TRCT01"))});
    }
    m_histfp.setRecNo(current < 0 ? 0 : current);
}

const QVector<ReferenceCode> &RelationModel::choices(int column) const
{
    return isHomolognet(column) ? m_homolognetCodes : m_trctCodes;
}

void RelationModel::dropPending()
{
    m_pendingRow = -1;
    m_showStored = false;
    m_pendingHomolognet.reset();
    m_pendingTrct.reset();
}

QString RelationModel::store()
{
    if (m_pendingRow < 0)
        return {};
    const int row = m_pendingRow;
    m_conflict = false;
    m_histfp.setRecNo(row);
    const core::Outcome<RelationsStored> stored = storeGridRelations(m_histfp, m_items.value(row).hcodigo,
                                                                     m_pendingHomolognet, m_pendingTrct);
    if (!stored.refused() && stored->conflict) {
        // The typed value waits for reloadKeepingPending() or dropChange().
        m_conflict = true;
        return stored.findings().join(QLatin1Char('\n'));
    }
    const QString refusal = stored.refusal();
    dropPending();
    // The grid shows the file again; an in-place write keeps the rows where
    // they were.
    const int count = int(m_items.size());
    readItems();
    if (m_items.size() == count) {
        m_histfp.setRecNo(row);
        emit dataChanged(index(0, 0), index(count - 1, ColumnCount - 1));
    } else {
        beginResetModel();
        endResetModel();
    }
    return refusal;
}

QString RelationModel::pendingItem() const
{
    return m_pendingRow >= 0 ? m_items.value(m_pendingRow).hcodigo : QString();
}

void RelationModel::reloadKeepingPending()
{
    const QString hcodigo = pendingItem();
    const auto homolognet = m_pendingHomolognet;
    const auto trct = m_pendingTrct;
    m_histfp.close();
    m_histfp.open();
    reload();
    for (int row = 0; row < m_items.size(); ++row)
        if (m_items[row].hcodigo == hcodigo) {
            m_pendingRow = row;
            m_pendingHomolognet = homolognet;
            m_pendingTrct = trct;
            m_showStored = true;
            m_histfp.setRecNo(row);
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        }
    m_conflict = false;
}

void RelationModel::dropChange()
{
    const int row = m_pendingRow;
    dropPending();
    m_conflict = false;
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QString RelationModel::codeOf(int row, int column) const
{
    if (row == m_pendingRow) {
        const std::optional<QString> &pending = isHomolognet(column) ? m_pendingHomolognet : m_pendingTrct;
        if (pending)
            return *pending;
    }
    return isHomolognet(column) ? m_items[row].homolognet : m_items[row].trct;
}

int RelationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int RelationModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RelationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int column = index.column();
    switch (column) {
    case Codigo: return m_items[index.row()].hcodigo;
    case Nome: return m_items[index.row()].hnome;
    case Homolognet:
    case Trct: {
        const QString code = codeOf(index.row(), column);
        const QString stored = column == Homolognet ? m_items[index.row()].homolognet : m_items[index.row()].trct;
        // After a reload the typed value shows beside the one in the file.
        if (role == Qt::DisplayRole && m_showStored && index.row() == m_pendingRow && code != stored)
            return QStringLiteral("%1 (na tabela: %2)").arg(code, stored.isEmpty() ? QStringLiteral("vazio") : stored);
        return code;
    }
    case DescRubrica:
    case DescRubricaTRCT: {
        const QString code = codeOf(index.row(), column);
        // The pick list edits the code behind the description.
        if (role == Qt::EditRole)
            return code;
        return (column == DescRubrica ? m_homolognetDesc : m_trctDesc).value(code);
    }
    default: return {};
    }
}

QVariant RelationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const titles[] = {"Codigo",        "Descrição",    "Rubrica Homolognet",
                                         "Desc. Rubrica", "Rubrica TRCT", "Descrição"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf8(titles[section]);
    return {};
}

Qt::ItemFlags RelationModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return isRelation(index.column()) ? flags | Qt::ItemIsEditable : flags;
}

bool RelationModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    m_problem.clear();
    if (!index.isValid() || role != Qt::EditRole || !isRelation(index.column()) || index.row() >= m_items.size())
        return false;
    const QString code = value.toString();
    if (code == codeOf(index.row(), index.column()))
        return true;
    const core::Outcome<QString> checked = core::guarded(
        [&] { return relationProblem(m_histfp.folder(), relationField(index.column()), code); });
    m_problem = checked.refused() ? checked.refusal() : checked.value();
    if (!m_problem.isEmpty())
        return false;
    // One pending row at a time: the grid stores a row when it is left.
    if (m_pendingRow != index.row())
        dropPending();
    m_pendingRow = index.row();
    (isHomolognet(index.column()) ? m_pendingHomolognet : m_pendingTrct) = code;
    emit dataChanged(this->index(index.row(), Homolognet), this->index(index.row(), DescRubricaTRCT));
    return true;
}

RelationDelegate::RelationDelegate(core::Messages &messages, QObject *parent)
    : QStyledItemDelegate(parent), m_messages(messages)
{
}

QWidget *RelationDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const auto *model = qobject_cast<const RelationModel *>(index.model());
    const int column = index.column();
    if (!model || (column != RelationModel::DescRubrica && column != RelationModel::DescRubricaTRCT)) {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(column == RelationModel::Homolognet ? 3 : 5);
        return editor;
    }
    auto *combo = new QComboBox(parent);
    combo->addItem(QString(), QString());  // no relation
    for (const ReferenceCode &c : model->choices(column))
        combo->addItem(QStringLiteral("%1 (%2)").arg(c.description, c.code), c.code);
    return combo;
}

void RelationDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setCurrentIndex(std::max(0, combo->findData(index.data(Qt::EditRole).toString())));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void RelationDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const QString code = qobject_cast<QComboBox *>(editor) ? qobject_cast<QComboBox *>(editor)->currentData().toString()
                                                           : editor->property("text").toString();
    if (!model->setData(index, code, Qt::EditRole))
        if (const auto *relations = qobject_cast<const RelationModel *>(model))
            m_messages.error(relations->problem());
}

}  // namespace maintenance::ui
