/*
 * Runs the row commands of an editable table (move, remove, copy, paste), offered through buttons,
 * keys and a context menu that share one set of actions. A command starts from selectedRows, which
 * turns selected view cells into row numbers of the source model and leaves the blank row out;
 * from there on the code counts in model rows. selectRows goes the other way and maps the
 * resulting rows back to what the view shows. A new selection, rows that come or go, and a changed
 * switch or key lead to updateButtons, which decides what is enabled and visible.
 */
#include "qruvtablewidget.h"

#include "qruvblankrowmodel.h"
#include "qruvchoicedelegate.h"
#include "qruvmessagebox.h"
#include "qruvtableview.h"
#include "qruvwidgetutil.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// With a default action the button takes icon, text and enabled state from the action and triggers
// it when clicked. So only the action needs enabling or disabling; the button itself is touched
// just to show or hide it.
QToolButton* commandButton(QAction* action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    return button;
}

} // namespace

QRUVTableWidget::QRUVTableWidget(QWidget* parent)
    : QWidget(parent)
{
    m_view = new QRUVTableView(this);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, &QRUVTableWidget::showContextMenu);
    connect(m_view, &QRUVTableView::selectionModelChanged, this, &QRUVTableWidget::watchSelection);

    m_upAction = new QAction(sharedStandardIcon(QStyle::SP_ArrowUp, this), tr("Move Up"), this);
    m_upAction->setObjectName(QStringLiteral("moveUpAction"));
    m_downAction = new QAction(sharedStandardIcon(QStyle::SP_ArrowDown, this), tr("Move Down"), this);
    m_downAction->setObjectName(QStringLiteral("moveDownAction"));
    m_removeAction
        = new QAction(sharedStandardIcon(QStyle::SP_DialogDiscardButton, this), tr("Remove Rows"), this);
    m_removeAction->setObjectName(QStringLiteral("removeRowsAction"));
    m_removeAction->setShortcuts({QKeySequence::Delete, QKeySequence(Qt::Key_Backspace)});
    m_copyAction = new QAction(tr("&Copy Rows"), this);
    m_copyAction->setObjectName(QStringLiteral("copyRowsAction"));
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_pasteAction = new QAction(tr("&Paste Rows"), this);
    m_pasteAction->setObjectName(QStringLiteral("pasteRowsAction"));
    m_pasteAction->setShortcut(QKeySequence::Paste);
    // The keys work where the table has the focus, not inside a cell being edited.
    for (QAction* action : {m_removeAction, m_copyAction, m_pasteAction}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        // A widget shortcut listens on the widgets its action was added to, and being the action's
        // parent is not enough. This call is what ties the keys to the view.
        m_view->addAction(action);
    }
    connect(m_upAction, &QAction::triggered, this, &QRUVTableWidget::moveSelectedRowsUp);
    connect(m_downAction, &QAction::triggered, this, &QRUVTableWidget::moveSelectedRowsDown);
    connect(m_removeAction, &QAction::triggered, this, &QRUVTableWidget::removeSelectedRows);
    connect(m_copyAction, &QAction::triggered, this, &QRUVTableWidget::copySelectedRows);
    connect(m_pasteAction, &QAction::triggered, this, &QRUVTableWidget::pasteRows);

    m_upButton = commandButton(m_upAction, this);
    m_upButton->setObjectName(QStringLiteral("moveUpButton"));
    m_downButton = commandButton(m_downAction, this);
    m_downButton->setObjectName(QStringLiteral("moveDownButton"));
    m_removeButton = commandButton(m_removeAction, this);
    m_removeButton->setObjectName(QStringLiteral("removeRowsButton"));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_upButton);
    buttons->addWidget(m_downButton);
    buttons->addStretch(1);
    buttons->addWidget(m_removeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    // Comes last because it uses the buttons and actions through their pointers, which are null
    // until created above. There is no model yet, so this first call disables the commands.
    updateButtons();
}

void QRUVTableWidget::setModel(QAbstractItemModel* model, QSortFilterProxyModel* sortProxy)
{
    // These connections go to lambdas, so they can only be cut through the kept handles. A
    // replaced model may live on, and would otherwise go on refreshing the buttons for a table
    // that no longer shows it.
    for (const QMetaObject::Connection& connection : std::as_const(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();

    m_model = model;
    m_sortProxy = sortProxy;
    m_view->setModelWithProxy(model, sortProxy);
    if (model) {
        auto update = [this] { updateButtons(); };
        m_modelConnections = {
            connect(model, &QAbstractItemModel::rowsInserted, this, update),
            connect(model, &QAbstractItemModel::rowsRemoved, this, update),
            connect(model, &QAbstractItemModel::modelReset, this, update),
        };
    }
    // The connection still points at the previous model's selection. This call also refreshes the
    // buttons when the model was set to null.
    watchSelection();
}

// Moves the one selection connection to the view's present selection model, so that no update
// comes from an old one. On the first call the handle is still empty, and disconnecting it does
// nothing.
void QRUVTableWidget::watchSelection()
{
    disconnect(m_selectionConnection);
    if (QItemSelectionModel* selection = m_view->selectionModel()) {
        m_selectionConnection =
            connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { updateButtons(); });
    }
    updateButtons();
}

// The two flags govern more than the buttons: updateButtons also disables the actions, so a hidden
// Remove button takes the Delete and Backspace keys with it, and the context menu leaves the entry
// out.
void QRUVTableWidget::setMoveButtonsVisible(bool moveButtonsVisible, bool removeButtonVisible)
{
    m_moveButtonsVisible = moveButtonsVisible;
    m_removeButtonVisible = removeButtonVisible;
    updateButtons();
}

// An empty key turns copying and pasting off again, whatever enableCopyPaste was told.
void QRUVTableWidget::supportCopyPaste(const QString& key)
{
    m_copyPasteKey = key;
    updateButtons();
}

void QRUVTableWidget::enableCopyPaste(bool copyEnabled, bool pasteEnabled)
{
    m_copyEnabled = copyEnabled;
    m_pasteEnabled = pasteEnabled;
    updateButtons();
}

// For the key "ports" this is "application/x-ruv-table-ports". Copying, pasting and reading back
// treat an empty result as "this table has no clipboard format" and stop there.
QString QRUVTableWidget::clipboardFormat() const
{
    return m_copyPasteKey.isEmpty() ? QString() : QStringLiteral("application/x-ruv-table-") + m_copyPasteKey;
}

void QRUVTableWidget::forceEditCommit()
{
    m_view->commitOpenEditor();
}

// Any column would do for finding the row, so column 0 is used. A view row outside the proxy gives
// an invalid index and so -1, which isRealRow turns down.
int QRUVTableWidget::mapRowToModel(int viewRow) const
{
    if (!m_sortProxy)
        return viewRow;
    return m_sortProxy->mapToSource(m_sortProxy->index(viewRow, 0)).row();
}

// The view answers null for a column that has no delegate of its own; such a column is edited by
// the view's general delegate.
QAbstractItemDelegate* QRUVTableWidget::delegateForColumn(int column) const
{
    QAbstractItemDelegate* delegate = m_view->itemDelegateForColumn(column);
    return delegate ? delegate : m_view->itemDelegate();
}

// The position at which rows are inserted to become the last real ones. With a QRUVBlankRowModel
// that is the number of its blank row, so the new rows land before it; without a model it is 0.
int QRUVTableWidget::endRow() const
{
    if (const auto* blank = qobject_cast<const QRUVBlankRowModel*>(m_model.data()))
        return blank->blankRow();
    return m_model ? m_model->rowCount() : 0;
}

// Doubles as the range check for move targets: -1 and the row count itself are refused, as is the
// blank row.
bool QRUVTableWidget::isRealRow(int row) const
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return false;
    const auto* blank = qobject_cast<const QRUVBlankRowModel*>(m_model.data());
    return !blank || !blank->isBlankRow(row);
}

// The selection lists cells, not rows, in no promised order. Selected cells in rows 2, 2 and 0
// become the list 0, 2. Callers take first() and last() as the topmost and bottommost row, so the
// sorting must stay.
QList<int> QRUVTableWidget::selectedRows() const
{
    QList<int> rows;
    if (!m_view->selectionModel())
        return rows;
    const QModelIndexList selected = m_view->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        const int row = mapRowToModel(index.row());
        if (isRealRow(row) && !rows.contains(row))
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void QRUVTableWidget::moveSelectedRowsUp()
{
    moveSelectedRows(-1);
}

void QRUVTableWidget::moveSelectedRowsDown()
{
    moveSelectedRows(1);
}

// Moves the selected rows one step by swapping each with its neighbour. With A B C D and rows 2
// and 3 selected, moving up swaps 2 with 1 (A C B D), then 3 with 2 (A C D B); rows 1 and 2 are
// then selected.
void QRUVTableWidget::moveSelectedRows(int delta)
{
    // Under a proxy the neighbour on screen need not be the neighbour in the model, so a step in
    // the model would look arbitrary.
    if (!m_model || m_sortProxy)
        return;
    QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Only the outermost row in the direction of travel is tested. If it cannot move, nothing
    // does: with rows 0 and 3 selected, moving up has target -1 and row 3 stays as well, so the
    // gaps between selected rows are kept.
    const int target = delta < 0 ? rows.first() - 1 : rows.last() + 1;
    if (!isRealRow(target))
        return;
    // Moving down has to start at the bottom. Taken from the top, rows 1 and 2 of A B C D would
    // give A C B D and then A C D B: B would travel two rows and C would go up.
    if (delta > 0)
        std::reverse(rows.begin(), rows.end());
    // Taken by reference, so the list holds the new row numbers when selectRows gets it.
    for (int& row : rows) {
        swapRows(row, row + delta);
        row += delta;
    }
    selectRows(rows);
}

// Exchanges the contents of two rows cell by cell; the rows themselves stay where they are. The
// selection therefore does not follow the data, and the caller has to select again.
void QRUVTableWidget::swapRows(int first, int second)
{
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QModelIndex a = m_model->index(first, column);
        const QModelIndex b = m_model->index(second, column);
        const QMap<int, QVariant> aData = m_model->itemData(a);
        const QMap<int, QVariant> bData = m_model->itemData(b);
        // setItemData leaves roles alone that are not in the map it is given. Without clearing
        // first, a role set only in the old contents, such as a colour, would remain in the cell.
        // Both maps must be read before this point.
        m_model->clearItemData(a);
        m_model->clearItemData(b);
        m_model->setItemData(a, bData);
        m_model->setItemData(b, aData);
    }
}

// Replaces the selection with whole rows of the model, from the first column to the last. The last
// entry of the list becomes the current row, whatever the order of the list.
void QRUVTableWidget::selectRows(const QList<int>& rows)
{
    QItemSelectionModel* selection = m_view->selectionModel();
    if (!selection || !m_model)
        return;
    QItemSelection items;
    const int lastColumn = m_model->columnCount() - 1;
    for (int row : rows)
        items.select(m_model->index(row, 0), m_model->index(row, lastColumn));
    // The view's selection model holds indexes of the proxy when there is one, and indexes of the
    // source model mean nothing to it.
    if (m_sortProxy)
        items = m_sortProxy->mapSelectionFromSource(items);
    selection->select(items, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty()) {
        QModelIndex current = m_model->index(rows.last(), 0);
        if (m_sortProxy)
            current = m_sortProxy->mapFromSource(current);
        // NoUpdate moves only the current cell; other flags could change the selection just made.
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
}

void QRUVTableWidget::removeSelectedRows()
{
    if (!m_model)
        return;
    QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // From the bottom up, so the numbers of the rows still to go stay right.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_model->removeRows(*it, 1);
    // The row that moved up into the first gap becomes current, or the new last row if the end was
    // removed. Removing rows 1 and 3 of 5 leaves 3 rows and gives min(1, 2) = 1; removing row 4 of
    // 5 gives min(4, 3) = 3. An emptied model gives -1, and no row is made current.
    const int next = qMin(rows.first(), m_model->rowCount() - 1);
    if (next >= 0) {
        QModelIndex current = m_model->index(next, 0);
        if (m_sortProxy)
            current = m_sortProxy->mapFromSource(current);
        m_view->setCurrentIndex(current);
    }
}

QMimeData* QRUVTableWidget::mimeDataForRows(const QList<int>& rows) const
{
    auto* data = new QMimeData;
    if (!m_model)
        return data;
    QJsonArray table;
    QStringList lines;
    for (int row : rows) {
        if (!isRealRow(row))
            continue;
        QJsonArray cells;
        QStringList texts;
        for (int column = 0; column < m_model->columnCount(); ++column) {
            // Cells travel as text whatever their type, which is why rowsFromMimeData can refuse a
            // cell that is not a string.
            const QString text = m_model->index(row, column).data(Qt::EditRole).toString();
            cells.append(text);
            texts.append(text);
        }
        table.append(cells);
        lines.append(texts.join(u'\t'));
    }
    // Two rows of two cells are stored as [["1","a"],["2","b"]]. Without a key only the plain text
    // is set, and that form is not read back here.
    if (!clipboardFormat().isEmpty())
        data->setData(clipboardFormat(), QJsonDocument(table).toJson(QJsonDocument::Compact));
    data->setText(lines.join(u'\n'));
    return data;
}

// Accepts the content as a whole or not at all. On false, `rows` may hold the rows read before the
// bad one, so use it only after true. An empty array is valid and gives true with no rows; the
// number of cells per row is not checked.
bool QRUVTableWidget::rowsFromMimeData(const QMimeData* data, QList<QList<QString>>& rows) const
{
    rows.clear();
    if (!data || clipboardFormat().isEmpty() || !data->hasFormat(clipboardFormat()))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data->data(clipboardFormat()), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    for (const QJsonValue& rowValue : document.array()) {
        if (!rowValue.isArray())
            return false;
        QList<QString> cells;
        for (const QJsonValue& cell : rowValue.toArray()) {
            if (!cell.isString())
                return false;
            cells.append(cell.toString());
        }
        rows.append(cells);
    }
    return true;
}

void QRUVTableWidget::copySelectedRows()
{
    if (!m_copyEnabled || clipboardFormat().isEmpty())
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // The clipboard takes ownership of the new object.
    QApplication::clipboard()->setMimeData(mimeDataForRows(rows));
}

void QRUVTableWidget::pasteRows()
{
    if (!m_pasteEnabled || !m_model || clipboardFormat().isEmpty())
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Content in other formats is passed over silently. The message below is for content that
    // carries this table's format but cannot be read as rows.
    if (!data || !data->hasFormat(clipboardFormat()))
        return;
    QList<QList<QString>> rows;
    if (!rowsFromMimeData(data, rows)) {
        QRUVMessageBox::showError(this, tr("The clipboard does not hold rows that can be pasted here."),
                                  tr("Nothing was pasted."), tr("Paste Rows"));
        return;
    }
    if (rows.isEmpty())
        return;

    const QList<int> selected = selectedRows();
    const int n = int(rows.size());
    // With rows 1 and 3 selected the new rows start at 4. Under a sort proxy "after the selected
    // row" has no meaning in the model's order, so they go to the end.
    int at = selected.isEmpty() || m_sortProxy ? endRow() : selected.last() + 1;
    if (!m_model->insertRows(at, n)) {
        // A model that cannot insert in the middle gets the rows at its end.
        at = endRow();
        if (!m_model->insertRows(at, n))
            return;
    }
    QList<int> pasted;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // These are rows of the source model. A sort proxy may move a row on screen while its
        // cells are being filled, but that does not change its number here.
        const int row = at + int(i);
        const QList<QString>& cells = rows.at(i);
        // Stops at the shorter of the two: cells missing from the clipboard stay as insertRows
        // left them, and surplus ones are dropped.
        for (int column = 0; column < m_model->columnCount() && column < cells.size(); ++column) {
            // Through the column's choice editor, so a pasted text it refuses is marked.
            const QModelIndex cell = m_model->index(row, column);
            if (const auto* choices = qobject_cast<const QRUVChoiceDelegate*>(delegateForColumn(column)))
                choices->writeCell(cells.at(column), m_model, cell);
            else
                m_model->setData(cell, cells.at(column), Qt::EditRole);
        }
        pasted.append(row);
    }
    selectRows(pasted);
}

// Disabling an action also silences its key and its menu entry. Pasting needs a model but no
// selection, since rows can go to the end; what the clipboard holds is not looked at until
// pasteRows runs.
void QRUVTableWidget::updateButtons()
{
    const bool sorted = m_sortProxy != nullptr;
    const bool hasRows = !selectedRows().isEmpty();
    m_upButton->setVisible(m_moveButtonsVisible && !sorted);
    m_downButton->setVisible(m_moveButtonsVisible && !sorted);
    m_removeButton->setVisible(m_removeButtonVisible);
    m_upAction->setEnabled(m_moveButtonsVisible && !sorted && hasRows);
    m_downAction->setEnabled(m_moveButtonsVisible && !sorted && hasRows);
    m_removeAction->setEnabled(m_removeButtonVisible && hasRows);
    const bool clipboard = !m_copyPasteKey.isEmpty();
    m_copyAction->setEnabled(clipboard && m_copyEnabled && hasRows);
    m_pasteAction->setEnabled(clipboard && m_pasteEnabled && m_model);
}

void QRUVTableWidget::showContextMenu(const QPoint& pos)
{
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu must outlive this function and delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_moveButtonsVisible && !m_sortProxy) {
        menu->addAction(m_upAction);
        menu->addAction(m_downAction);
    }
    if (m_removeButtonVisible)
        menu->addAction(m_removeAction);
    if (!m_copyPasteKey.isEmpty() && (m_copyEnabled || m_pasteEnabled)) {
        menu->addSeparator();
        if (m_copyEnabled)
            menu->addAction(m_copyAction);
        if (m_pasteEnabled)
            menu->addAction(m_pasteAction);
    }
    // A menu that is never shown is never closed either, so it has to be deleted by hand.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    // For a scrolling view the requested position is relative to the viewport, not to the view
    // with its headers.
    menu->popup(m_view->viewport()->mapToGlobal(pos));
}
