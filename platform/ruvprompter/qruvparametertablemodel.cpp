/*
 * Stores the table's rows as lists of texts and presents them to Qt's views with one more row,
 * whose number equals realRowCount() and which has no entry in m_rows. A view's edit enters
 * through setData, which turns a check state into the column's text and passes it to setCell;
 * setCell first adds any missing rows. Row changes finish with rowsEdited, sent after the model's
 * own notifications, so a listener reads the finished state. Each stored row must have one cell
 * per column, because cells are read and written by column number without a length check.
 */
#include "qruvparametertablemodel.h"

#include "uiparammodelsettings.h"

namespace pm = ui::param::model;

QRUVParameterTableModel::QRUVParameterTableModel(
    const std::vector<ui::param::def::Parameter>& columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
{
}

QRUVParameterTableModel::~QRUVParameterTableModel() = default;

void QRUVParameterTableModel::setRealRows(const QList<QList<QString>>& rows)
{
    beginResetModel();
    m_rows = rows;
    // Short rows are filled up with empty texts, not column defaults, and surplus cells are
    // dropped. With three columns, a row of two cells gets an empty third.
    for (QList<QString>& cells : m_rows)
        cells.resize(columnCount());
    endResetModel();
    emit rowsEdited();
}

QList<QString> QRUVParameterTableModel::defaultRow() const
{
    QList<QString> cells;
    for (const ui::param::def::Parameter& column : m_columns)
        cells.append(pm::initialValue(column));
    return cells;
}

void QRUVParameterTableModel::appendRealRow()
{
    // The blank row becomes the new real row; a new blank row follows it.
    const int blank = realRowCount();
    // The insertion is announced below the blank row, so the row being typed into keeps its number
    // and its open editor. With 2 real rows the blank is row 2: views are told that row 3 is new,
    // and afterwards row 2 is real and row 3 blank.
    beginInsertRows(QModelIndex(), blank + 1, blank + 1);
    m_rows.append(defaultRow());
    endInsertRows();
    // Row 2 in that example was not announced as new, so views must be told that its cells now
    // hold defaults.
    emit dataChanged(index(blank, 0), index(blank, columnCount() - 1));
}

void QRUVParameterTableModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || column < 0 || column >= columnCount())
        return;
    // With 1 real row, writing to row 3 adds rows 1, 2 and 3. The text is written afterwards and
    // so replaces the default in its cell.
    while (realRowCount() <= row)
        appendRealRow();
    m_rows[row][column] = text;
    const QModelIndex cell = index(row, column);
    emit dataChanged(cell, cell);
    // Sent once per call, however many rows were added.
    emit rowsEdited();
}

const ui::param::def::Parameter& QRUVParameterTableModel::columnDefinition(int column) const
{
    return m_columns.at(static_cast<std::size_t>(column));
}

void QRUVParameterTableModel::setColumnDefinition(int column, const ui::param::def::Parameter& definition)
{
    if (column < 0 || column >= columnCount())
        return;
    // Cell texts are left as they are; check-box cells are compared with the new definition's
    // checked value from now on.
    m_columns[static_cast<std::size_t>(column)] = definition;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

bool QRUVParameterTableModel::isCheckBoxColumn(int column) const
{
    // The range test comes first because columnDefinition throws for a column that does not exist.
    return column >= 0 && column < columnCount()
        && std::holds_alternative<ui::param::def::CheckboxSettings>(columnDefinition(column).settings);
}

int QRUVParameterTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : realRowCount() + 1;
}

int QRUVParameterTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant QRUVParameterTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return QVariant();
    const bool blank = isBlankRow(index.row());
    // Reading m_rows for the blank row would run past its end. The row shows empty cells; defaults
    // appear once it becomes real.
    const QString text = blank ? QString() : m_rows.at(index.row()).at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text;
    case Qt::CheckStateRole:
        if (!isCheckBoxColumn(index.column()) || blank)
            return QVariant();
        // Any text other than the checked value counts as unchecked, even one that is not the
        // unchecked value either.
        return text == pm::checkedValue(columnDefinition(index.column())) ? Qt::Checked : Qt::Unchecked;
    default:
        return QVariant();
    }
}

bool QRUVParameterTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() >= columnCount())
        return false;
    QString text;
    if (role == Qt::CheckStateRole) {
        if (!isCheckBoxColumn(index.column()))
            return false;
        const ui::param::def::Parameter& column = columnDefinition(index.column());
        // A partially checked state is stored as unchecked.
        const bool checked = value.toInt() == Qt::Checked;
        text = checked ? pm::checkedValue(column) : pm::uncheckedValue(column);
    } else if (role == Qt::EditRole || role == Qt::DisplayRole) {
        text = value.toString();
        // Nothing typed into the blank row leaves it blank.
        if (isBlankRow(index.row()) && text.isEmpty())
            return false;
    } else {
        return false;
    }
    // setCell sends dataChanged and rowsEdited, so nothing is emitted here.
    setCell(index.row(), index.column(), text);
    return true;
}

Qt::ItemFlags QRUVParameterTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Check-box columns get no editable flag, so views open no editor on them and the tick is the
    // way to change the cell.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isCheckBoxColumn(index.column()))
        flags |= Qt::ItemIsUserCheckable;
    else
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant QRUVParameterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? QVariant(columnDefinition(section).label) : QVariant();
    return isBlankRow(section) ? QVariant(QStringLiteral("*")) : QVariant(section + 1);
}

bool QRUVParameterTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0)
        return false;
    // Clamps the range to the real rows, keeping the blank row in place. With 4 real rows,
    // removing 10 from row 2 gives last = 3 and takes rows 2 and 3; starting at row 4, the blank
    // one, gives last = 3 < 4 and removes nothing.
    const int last = qMin(row + count, realRowCount()) - 1;
    if (last < row)
        return false;
    beginRemoveRows(QModelIndex(), row, last);
    m_rows.remove(row, last - row + 1);
    endRemoveRows();
    emit rowsEdited();
    return true;
}
