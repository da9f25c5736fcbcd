/*
 * Keeps a list of entries in a standard item model and shows them in a list view, either directly
 * or through a proxy that sorts and filters. Each entry stores its insertion under the item's
 * roles. A double click goes straight to requestInsert, and Return or Enter reaches it through the
 * event filter. It reads the roles back from the index and emits insertTextRequested, so both ways
 * of choosing an entry give the same result.
 */
#include "qruvlistviewaccordionitem.h"

#include <QKeyEvent>
#include <QListView>
#include <QStandardItemModel>

QRUVAccordionProxyModel::QRUVAccordionProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // Without this a case-sensitive sort would put "Zeta" before "alpha", as Z (0x5A) is below a
    // (0x61). The proxy keeps the order of the source model until sort() is called on it.
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

QRUVListViewAccordionItem::QRUVListViewAccordionItem(
    const QString& name, QWidget* parent, QRUVAccordionProxyModel* proxy)
    : QRUVAccordionItem(name, parent)
    , m_model(new QStandardItemModel(this))
    , m_proxy(proxy)
{
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("accordionList"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setUniformItemSizes(true);
    if (m_proxy) {
        // A proxy that already has a parent stays with its owner, who must then keep it alive as
        // long as the view uses it.
        if (!m_proxy->parent())
            m_proxy->setParent(this);
        m_proxy->setSourceModel(m_model);
        m_view->setModel(m_proxy);
    } else {
        m_view->setModel(m_model);
    }
    // Key presses go to the view, not to this item, so the filter is what lets eventFilter see
    // Return.
    m_view->installEventFilter(this);
    connect(m_view, &QListView::doubleClicked, this, &QRUVListViewAccordionItem::requestInsert);
    setContentWidget(m_view);
}

void QRUVListViewAccordionItem::clear()
{
    m_model->clear();
}

namespace {

// Shared by addItem and setItem, so a changed entry carries the same set of roles as a new one.
void fillItem(QStandardItem& item, const QIcon& icon, const QString& text,
    const QString& insertText, int cursorOffset, int selectionLength, bool replaceSelection)
{
    item.setIcon(icon);
    item.setText(text);
    item.setEditable(false);
    item.setToolTip(insertText);
    item.setData(insertText, QRUVListViewAccordionItem::InsertTextRole);
    item.setData(cursorOffset, QRUVListViewAccordionItem::CursorOffsetRole);
    item.setData(selectionLength, QRUVListViewAccordionItem::SelectionLengthRole);
    item.setData(replaceSelection, QRUVListViewAccordionItem::ReplaceSelectionRole);
}

} // namespace

void QRUVListViewAccordionItem::addItem(const QIcon& icon, const QString& text,
    const QString& insertText, int cursorOffset, int selectionLength, bool replaceSelection)
{
    auto* item = new QStandardItem;
    fillItem(*item, icon, text, insertText, cursorOffset, selectionLength, replaceSelection);
    // The model takes ownership of the item and deletes it in clear().
    m_model->appendRow(item);
}

void QRUVListViewAccordionItem::setItem(int row, const QIcon& icon, const QString& text,
    const QString& insertText, int cursorOffset, int selectionLength, bool replaceSelection)
{
    // The row counts in the source model, so with a sorting or filtering proxy it can differ from
    // the row on show. item() answers null for a row out of range.
    if (QStandardItem* item = m_model->item(row))
        fillItem(*item, icon, text, insertText, cursorOffset, selectionLength, replaceSelection);
}

void QRUVListViewAccordionItem::requestInsert(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A proxy passes the roles through to its source, so an index of the proxy needs no mapping
    // here.
    emit insertTextRequested(index.data(InsertTextRole).toString(),
        index.data(CursorOffsetRole).toInt(), index.data(SelectionLengthRole).toInt(),
        index.data(ReplaceSelectionRole).toBool());
}

bool QRUVListViewAccordionItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Enter is the key of the numeric keypad. With no current entry the press goes on to
        // the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && m_view->currentIndex().isValid()) {
            requestInsert(m_view->currentIndex());
            return true;
        }
    }
    return QRUVAccordionItem::eventFilter(watched, event);
}
