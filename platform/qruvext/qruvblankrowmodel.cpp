/*
 * Places one extra row after the top-level rows of a source model and turns text written there
 * into a real source row. Rows and columns have the same numbers in both models, so mapping only
 * has to reject the blank row, nested rows and foreign indexes. Edits go to the source, whose own
 * signals come back through the handlers further down and are announced again from this proxy.
 * appendSourceRow() sets m_appending for one insertion, which changes how that insertion is
 * announced.
 */
#include "qruvblankrowmodel.h"

namespace {

// Numbers and booleans are entries whatever their value: 0 and false count as entered, and so does
// a string of one space.
bool isEmptyValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().isEmpty();
    return false;
}

bool isTextRole(int role)
{
    return role == Qt::EditRole || role == Qt::DisplayRole;
}

} // namespace

QRUVBlankRowModel::QRUVBlankRowModel(QObject* parent)
    : QAbstractProxyModel(parent)
{
}

void QRUVBlankRowModel::setSourceModel(QAbstractItemModel* source)
{
    if (source == sourceModel())
        return;
    beginResetModel();
    // Cuts only the connections made below, by their handles, so the old source's later changes no
    // longer reach these handlers.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        using M = QAbstractItemModel;
        using P = QRUVBlankRowModel;
        // Structural changes come as a pair of signals, and both halves are needed, because this
        // model's begin and end calls must match.
        m_connections = {
            connect(source, &M::rowsAboutToBeInserted, this, &P::onRowsAboutToBeInserted),
            connect(source, &M::rowsInserted, this, &P::onRowsInserted),
            connect(source, &M::rowsAboutToBeRemoved, this, &P::onRowsAboutToBeRemoved),
            connect(source, &M::rowsRemoved, this, &P::onRowsRemoved),
            connect(source, &M::rowsAboutToBeMoved, this, &P::onRowsAboutToBeMoved),
            connect(source, &M::rowsMoved, this, &P::onRowsMoved),
            connect(source, &M::columnsAboutToBeInserted, this, &P::onColumnsAboutToBeInserted),
            connect(source, &M::columnsInserted, this, &P::onColumnsInserted),
            connect(source, &M::columnsAboutToBeRemoved, this, &P::onColumnsAboutToBeRemoved),
            connect(source, &M::columnsRemoved, this, &P::onColumnsRemoved),
            connect(source, &M::columnsAboutToBeMoved, this, &P::onColumnsAboutToBeMoved),
            connect(source, &M::columnsMoved, this, &P::onColumnsMoved),
            connect(source, &M::dataChanged, this, &P::onDataChanged),
            connect(source, &M::headerDataChanged, this, &M::headerDataChanged),
            connect(source, &M::layoutAboutToBeChanged, this, &P::onLayoutAboutToBeChanged),
            connect(source, &M::layoutChanged, this, &P::onLayoutChanged),
            connect(source, &M::modelAboutToBeReset, this, [this] { beginResetModel(); }),
            connect(source, &M::modelReset, this, [this] { endResetModel(); }),
        };
    }
    endResetModel();
}

// Read from the source on each call, not stored, so it moves by itself once the source has changed
// its row count.
int QRUVBlankRowModel::blankRow() const
{
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

QModelIndex QRUVBlankRowModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() limits the row to rowCount(), which includes the blank row: with 3 source rows,
    // row 3 is valid and row 4 is not.
    if (parent.isValid() || !hasIndex(row, column, parent))
        return {};
    return createIndex(row, column);
}

QModelIndex QRUVBlankRowModel::parent(const QModelIndex&) const
{
    return {};
}

QModelIndex QRUVBlankRowModel::sibling(int row, int column, const QModelIndex& index) const
{
    return index.isValid() ? this->index(row, column) : QModelIndex();
}

// A cell is its own edit target. Asking the source for a buddy would give the blank row none, as
// it has no source index.
QModelIndex QRUVBlankRowModel::buddy(const QModelIndex& index) const
{
    return index;
}

int QRUVBlankRowModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    // An empty source still gives one row, the blank one.
    return sourceModel()->rowCount() + 1;
}

int QRUVBlankRowModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return sourceModel()->columnCount();
}

bool QRUVBlankRowModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && sourceModel();
}

// The invalid index returned for the blank row is what data(), itemData() and clearItemData() rely
// on to tell it from a real row. With 3 source rows, proxy rows 0 to 2 keep their numbers and row
// 3 maps to nothing.
QModelIndex QRUVBlankRowModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this || !sourceModel() || isBlankRow(proxyIndex.row()))
        return {};
    return sourceModel()->index(proxyIndex.row(), proxyIndex.column());
}

QModelIndex QRUVBlankRowModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel() || sourceIndex.parent().isValid())
        return {};
    return createIndex(sourceIndex.row(), sourceIndex.column());
}

QVariant QRUVBlankRowModel::data(const QModelIndex& index, int role) const
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? source.data(role) : QVariant();
}

// The flag must be set while insertRows() runs, since the source announces the insertion from
// within that call. With 3 rows, the source reports a new row 3 and the proxy reports a new row 4,
// so an index on row 3 stays there and now stands on the new source row. The caller makes sure
// there is a source.
bool QRUVBlankRowModel::appendSourceRow()
{
    const int row = blankRow();
    m_appending = true;
    const bool inserted = sourceModel()->insertRows(row, 1);
    m_appending = false;
    // A source that reports success without growing by exactly one row counts as failed, because
    // the callers go on to write at `row`.
    return inserted && sourceModel()->rowCount() == row + 1;
}

bool QRUVBlankRowModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.model() != this || !sourceModel())
        return false;
    if (!isBlankRow(index.row()))
        return sourceModel()->setData(mapToSource(index), value, role);

    // Only an entry starts a row; clearing a blank cell or marking it does not.
    if (!isTextRole(role) || isEmptyValue(value))
        return false;
    const int row = index.row();
    if (!appendSourceRow())
        return false;
    // The source index can only be made now; before the append this row had none.
    if (sourceModel()->setData(sourceModel()->index(row, index.column()), value, role))
        return true;
    // The source refused the value: take the row back, as if nothing was typed.
    sourceModel()->removeRows(row, 1);
    return false;
}

QMap<int, QVariant> QRUVBlankRowModel::itemData(const QModelIndex& index) const
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? sourceModel()->itemData(source) : QMap<int, QVariant>();
}

bool QRUVBlankRowModel::setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles)
{
    if (!index.isValid() || index.model() != this || !sourceModel())
        return false;
    if (!isBlankRow(index.row()))
        return sourceModel()->setItemData(mapToSource(index), roles);

    // One non-empty text among the roles is enough to start a row; the other roles, such as a
    // colour, are then written along with it.
    bool hasEntry = false;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        hasEntry = hasEntry || (isTextRole(it.key()) && !isEmptyValue(it.value()));
    if (!hasEntry)
        return false;
    const int row = index.row();
    if (!appendSourceRow())
        return false;
    if (sourceModel()->setItemData(sourceModel()->index(row, index.column()), roles))
        return true;
    sourceModel()->removeRows(row, 1);
    return false;
}

bool QRUVBlankRowModel::clearItemData(const QModelIndex& index)
{
    const QModelIndex source = mapToSource(index);
    if (source.isValid())
        return sourceModel()->clearItemData(source);
    // The blank row is empty already.
    return index.isValid() && index.model() == this;
}

Qt::ItemFlags QRUVBlankRowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !sourceModel())
        return Qt::NoItemFlags;
    // The source has no index here to ask, so the blank row states its own flags.
    if (isBlankRow(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
    return sourceModel()->flags(mapToSource(index)) | Qt::ItemNeverHasChildren;
}

QVariant QRUVBlankRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    if (orientation == Qt::Vertical) {
        if (isBlankRow(section))
            return role == Qt::DisplayRole ? QVariant(QStringLiteral("*")) : QVariant();
        return sourceModel()->headerData(section, orientation, role);
    }
    return sourceModel()->headerData(section, orientation, role);
}

bool QRUVBlankRowModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // Row blankRow() is allowed and appends to the source: with 3 rows, 3 passes and 4 is refused.
    // m_appending stays false here, so the blank row moves down.
    if (parent.isValid() || !sourceModel() || row < 0 || row > blankRow() || count < 1)
        return false;
    return sourceModel()->insertRows(row, count);
}

bool QRUVBlankRowModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The last row touched must be a source row: with 3 rows, removing 1 from row 2 passes (3),
    // removing 2 does not (4 > 3).
    if (parent.isValid() || !sourceModel() || row < 0 || count < 1 || row + count > blankRow())
        return false;
    return sourceModel()->removeRows(row, count);
}

bool QRUVBlankRowModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                 const QModelIndex& destinationParent, int destinationChild)
{
    // destinationChild is the row to move in front of, so blankRow() is the lowest place allowed.
    if (sourceParent.isValid() || destinationParent.isValid() || !sourceModel() || sourceRow < 0 || count < 1
        || sourceRow + count > blankRow() || destinationChild < 0 || destinationChild > blankRow())
        return false;
    return sourceModel()->moveRows({}, sourceRow, count, {}, destinationChild);
}

void QRUVBlankRowModel::onRowsAboutToBeInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (m_appending)
        beginInsertRows({}, first + 1, last + 1);
    else
        beginInsertRows({}, first, last);
}

void QRUVBlankRowModel::onRowsInserted(const QModelIndex& parent)
{
    if (!parent.isValid())
        endInsertRows();
}

void QRUVBlankRowModel::onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (!parent.isValid())
        beginRemoveRows({}, first, last);
}

void QRUVBlankRowModel::onRowsRemoved(const QModelIndex& parent)
{
    if (!parent.isValid())
        endRemoveRows();
}

// An arrival at the top level keeps its size: nested rows 2 to 4 moved to row 1 are announced as
// an insertion of rows 1 to 1 + 4 - 2 = 3.
void QRUVBlankRowModel::onRowsAboutToBeMoved(const QModelIndex& parent, int first, int last,
                                             const QModelIndex& destination, int row)
{
    // Moves under or out of a top-level row touch rows that are not shown,
    // except for the top-level rows they take away or add.
    if (!parent.isValid() && !destination.isValid())
        beginMoveRows({}, first, last, {}, row);
    else if (!parent.isValid())
        beginRemoveRows({}, first, last);
    else if (!destination.isValid())
        beginInsertRows({}, row, row + last - first);
}

// Chooses by the same conditions as onRowsAboutToBeMoved(), so that each begin call gets its own
// end call. When both parents are nested, nothing was begun.
void QRUVBlankRowModel::onRowsMoved(const QModelIndex& parent, int, int, const QModelIndex& destination, int)
{
    if (!parent.isValid() && !destination.isValid())
        endMoveRows();
    else if (!parent.isValid())
        endRemoveRows();
    else if (!destination.isValid())
        endInsertRows();
}

void QRUVBlankRowModel::onColumnsAboutToBeInserted(const QModelIndex& parent, int first, int last)
{
    if (!parent.isValid())
        beginInsertColumns({}, first, last);
}

void QRUVBlankRowModel::onColumnsInserted(const QModelIndex& parent)
{
    if (!parent.isValid())
        endInsertColumns();
}

void QRUVBlankRowModel::onColumnsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (!parent.isValid())
        beginRemoveColumns({}, first, last);
}

void QRUVBlankRowModel::onColumnsRemoved(const QModelIndex& parent)
{
    if (!parent.isValid())
        endRemoveColumns();
}

void QRUVBlankRowModel::onColumnsAboutToBeMoved(const QModelIndex& parent, int first, int last,
                                                const QModelIndex& destination, int column)
{
    if (!parent.isValid() && !destination.isValid())
        beginMoveColumns({}, first, last, {}, column);
}

void QRUVBlankRowModel::onColumnsMoved(const QModelIndex& parent, int, int, const QModelIndex& destination, int)
{
    if (!parent.isValid() && !destination.isValid())
        endMoveColumns();
}

void QRUVBlankRowModel::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                      const QList<int>& roles)
{
    // Changes in nested rows map to invalid indexes and are dropped.
    const QModelIndex from = mapFromSource(topLeft);
    const QModelIndex to = mapFromSource(bottomRight);
    if (from.isValid() && to.isValid())
        emit dataChanged(from, to, roles);
}

void QRUVBlankRowModel::onLayoutAboutToBeChanged(const QList<QPersistentModelIndex>&,
                                                 QAbstractItemModel::LayoutChangeHint hint)
{
    // Emitted first, so that listeners can create persistent indexes before the list is taken.
    emit layoutAboutToBeChanged({}, hint);
    m_layoutEntries.clear();
    const QModelIndexList persistent = persistentIndexList();
    // The persistent source index follows its cell through the change. A blank cell has no source
    // index, so a flag records it, judged by the row count before the change.
    for (const QModelIndex& proxy : persistent)
        m_layoutEntries.append({proxy, QPersistentModelIndex(mapToSource(proxy)), isBlankRow(proxy.row())});
}

void QRUVBlankRowModel::onLayoutChanged(const QList<QPersistentModelIndex>&,
                                        QAbstractItemModel::LayoutChangeHint hint)
{
    for (const LayoutEntry& entry : std::as_const(m_layoutEntries)) {
        QModelIndex to;
        // The blank row is placed by the new row count, so it is last again even if the source
        // grew or shrank.
        if (entry.blank)
            to = index(blankRow(), entry.proxy.column());
        else if (entry.source.isValid())
            to = mapFromSource(entry.source);
        // An entry whose source cell is gone gets the invalid index, which invalidates the
        // persistent one.
        changePersistentIndex(entry.proxy, to);
    }
    m_layoutEntries.clear();
    // Sent last, when the persistent indexes already point to their new cells.
    emit layoutChanged({}, hint);
}
