#include "qruvtableview.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

#include <algorithm>

QRUVTableView::QRUVTableView(QWidget* parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("ruvTableView"));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(true);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(this, &QAbstractItemView::clicked, this, &QRUVTableView::onClicked);
}

void QRUVTableView::setModelWithProxy(QAbstractItemModel* model, QSortFilterProxyModel* sortProxy)
{
    m_sortProxy = sortProxy;
    QAbstractItemModel* shown = model;
    if (sortProxy) {
        if (sortProxy->sourceModel() != model)
            sortProxy->setSourceModel(model);
        shown = sortProxy;
    }
    if (this->model() != shown)
        QTableView::setModel(shown);
    // Turning sorting on also sorts at once by the header's current sort column and order.
    setSortingEnabled(sortProxy != nullptr);
}

void QRUVTableView::setSingleClickEditEnabled(bool enabled)
{
    m_singleClickEdit = enabled;
}

void QRUVTableView::commitOpenEditor()
{
    // Only the editor of the current cell, and only while the view holds it for that cell:
    // what it holds is never written into another cell.
    if (state() != QAbstractItemView::EditingState || !m_openEditor || !m_openEditorCell.isValid()
        || m_openEditorCell != QPersistentModelIndex(currentIndex())
        || indexWidget(m_openEditorCell) != m_openEditor)
        return;
    QWidget* editor = m_openEditor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool QRUVTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(index)) {
            m_openEditor = editor;
            m_openEditorCell = index;
        }
    }
    return true;
}

bool QRUVTableView::wasClosed(const QWidget* editor) const
{
    return std::any_of(m_closedEditors.cbegin(), m_closedEditors.cend(),
        [editor](const QPointer<QWidget>& closed) { return closed == editor; });
}

void QRUVTableView::commitData(QWidget* editor)
{
    if (!editor || wasClosed(editor))
        return;
    QTableView::commitData(editor);
}

void QRUVTableView::setSelectionModel(QItemSelectionModel* selectionModel)
{
    // Qt refuses a selection model that works on another model than the view's, so the model is
    // switched first. That switch installs a default selection model through this same override,
    // so selectionModelChanged is emitted twice in this case.
    if (selectionModel && selectionModel->model() && selectionModel->model() != model())
        QTableView::setModel(selectionModel->model());
    if (selectionModel && !selectionModel->parent())
        selectionModel->setParent(this);
    QTableView::setSelectionModel(selectionModel);
    emit selectionModelChanged();
}

void QRUVTableView::onClicked(const QModelIndex& index)
{
    if (m_singleClickEdit && index.isValid() && (index.flags() & Qt::ItemIsEditable) && state() != EditingState)
        edit(index);
}

void QRUVTableView::setTabLeavesTable(bool leaves)
{
    m_tabLeaves = leaves;
    setTabKeyNavigation(!leaves);
}

void QRUVTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!editor || wasClosed(editor))
        return;
    m_closedEditors.removeAll(nullptr);
    m_closedEditors.append(editor);
    if (editor == m_openEditor) {
        m_openEditor = nullptr;
        m_openEditorCell = QPersistentModelIndex();
    }
    // An editor asks for the next or previous cell on Tab and Shift+Tab; the focus may leave
    // the table instead (the editor has handed its text over already).
    const bool leave = m_tabLeaves
                       && (hint == QAbstractItemDelegate::EditNextItem
                           || hint == QAbstractItemDelegate::EditPreviousItem);
    QTableView::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    if (leave)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}
