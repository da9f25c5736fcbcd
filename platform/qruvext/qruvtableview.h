#pragma once

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTableView>


// The table view of QRUVTableWidget.
//
// setModelWithProxy shows a model either directly or through a sort proxy.
// Setting a selection model over another model than the one shown makes the
// view show that selection model's model first, so a caller may set up the
// selection model and the model in either order; a selection model without a
// parent becomes the view's child and is freed with it.
class QRUVTableView : public QTableView
{
    Q_OBJECT

public:
    explicit QRUVTableView(QWidget* parent = nullptr);

    // Shows `model`, or, when `sortProxy` is given, `sortProxy` over `model`
    // with sorting by clicking the column headers. Showing the model that is
    // already shown keeps the selection model.
    void setModelWithProxy(QAbstractItemModel* model, QSortFilterProxyModel* sortProxy);
    QSortFilterProxyModel* sortProxy() const { return m_sortProxy; }

    // With single-click editing a click on an editable cell opens its editor.
    void setSingleClickEditEnabled(bool enabled);
    bool singleClickEditEnabled() const { return m_singleClickEdit; }

    // Writes the text of the cell editor that is open into its cell and closes the editor;
    // nothing when no editor is open.
    void commitOpenEditor();

    void setSelectionModel(QItemSelectionModel* selectionModel) override;

signals:
    // After the view got another selection model (also through a new model).
    void selectionModelChanged();

private:
    void onClicked(const QModelIndex& index);

    QPointer<QSortFilterProxyModel> m_sortProxy;
    bool m_singleClickEdit = false;
};
