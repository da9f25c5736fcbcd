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
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void QRUVTableView::setSelectionModel(QItemSelectionModel* selectionModel)
{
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
