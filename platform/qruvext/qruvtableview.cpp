/*
 * Extends QTableView with direct or sorted display, optional single-click editing and a Tab key
 * that can leave the table. Setting a new model makes Qt install a new selection model through the
 * virtual setSelectionModel, so both ways of changing the selection model end in the override
 * here, which announces the change.
 */
#include "qruvtableview.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSortFilterProxyModel>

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
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // The commit has to come first, because closing releases the editor and its text with it.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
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
    // An editor asks for the next or previous cell on Tab and Shift+Tab; the focus may leave
    // the table instead (the editor has handed its text over already).
    const bool leave = m_tabLeaves
                       && (hint == QAbstractItemDelegate::EditNextItem
                           || hint == QAbstractItemDelegate::EditPreviousItem);
    // NoHint keeps the base class from opening an editor in the neighbouring cell. The focus moves
    // on only after the editor is closed.
    QTableView::closeEditor(editor, leave ? QAbstractItemDelegate::NoHint : hint);
    if (leave)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}
