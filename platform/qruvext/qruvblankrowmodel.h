#pragma once

#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>

// A proxy over a table model that shows one blank row after the rows of its
// source, where the user types a new entry. Writing a non-empty text (or any
// other non-empty value) into a cell of the blank row appends a row to the
// source with that cell filled; the row the user is in becomes that new row
// and a fresh blank row appears under it. Every other row is the source's own
// row, read and written through.
//
// The source is shown as a flat table: rows under its top-level rows are not
// shown. The proxy does not own its source.
class QRUVBlankRowModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit QRUVBlankRowModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;

    // The row number of the blank row (the source's row count), and whether `row` is it.
    int blankRow() const;
    bool isBlankRow(int row) const { return row == blankRow(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    QModelIndex buddy(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QMap<int, QVariant> itemData(const QModelIndex& index) const override;
    bool setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) override;
    bool clearItemData(const QModelIndex& index) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The blank row's vertical header reads "*".
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows are inserted into, removed from and moved within the source; the
    // blank row itself can be neither removed nor moved, and rows go in at
    // most just before it.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;

private:
    bool appendSourceRow();

    void onRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void onRowsInserted(const QModelIndex& parent);
    void onRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void onRowsRemoved(const QModelIndex& parent);
    void onRowsAboutToBeMoved(const QModelIndex& parent, int first, int last, const QModelIndex& destination,
                              int row);
    void onRowsMoved(const QModelIndex& parent, int first, int last, const QModelIndex& destination, int row);
    void onColumnsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void onColumnsInserted(const QModelIndex& parent);
    void onColumnsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void onColumnsRemoved(const QModelIndex& parent);
    void onColumnsAboutToBeMoved(const QModelIndex& parent, int first, int last, const QModelIndex& destination,
                                 int column);
    void onColumnsMoved(const QModelIndex& parent, int first, int last, const QModelIndex& destination, int column);
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void onLayoutAboutToBeChanged(const QList<QPersistentModelIndex>& parents,
                                  QAbstractItemModel::LayoutChangeHint hint);
    void onLayoutChanged(const QList<QPersistentModelIndex>& parents, QAbstractItemModel::LayoutChangeHint hint);

    QList<QMetaObject::Connection> m_connections;
    // While the blank row turns into a source row: the source's new row is
    // announced as a new blank row under it.
    bool m_appending = false;
    // Persistent indexes across a layout change of the source: the proxy
    // index, its source index, and whether it stood on the blank row.
    struct LayoutEntry {
        QModelIndex proxy;
        QPersistentModelIndex source;
        bool blank = false;
    };
    QList<LayoutEntry> m_layoutEntries;
};
