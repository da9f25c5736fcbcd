#pragma once

#include <QList>
#include <QPersistentModelIndex>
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
//
// Tab and Shift+Tab move from cell to cell; with setTabLeavesTable they leave the table
// instead, also from an open cell editor (its text is taken first), so that a table inside a
// form is one stop of the Tab order while the arrow keys move from cell to cell.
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

    void setTabLeavesTable(bool leaves);
    bool tabLeavesTable() const { return m_tabLeaves; }

    // Writes the text of the cell editor open for the current cell into that cell and closes
    // the editor; nothing when no editor of this view edits the current cell.
    void commitOpenEditor();

    void setSelectionModel(QItemSelectionModel* selectionModel) override;
    using QTableView::edit;

signals:
    // After the view got another selection model (also through a new model).
    void selectionModelChanged();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

protected slots:
    // A commit or close of an editor this view has already closed does nothing: a delegate
    // may end the same edit twice (a pick ends it at once, and the Return key that made the
    // pick ends it again, queued).
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void onClicked(const QModelIndex& index);
    bool wasClosed(const QWidget* editor) const;

    QPointer<QSortFilterProxyModel> m_sortProxy;
    // The cell editor edit() opened last, and its cell, while it is open.
    QPointer<QWidget> m_openEditor;
    QPersistentModelIndex m_openEditorCell;
    // Editors closed, until they are deleted.
    QList<QPointer<QWidget>> m_closedEditors;
    bool m_singleClickEdit = false;
    bool m_tabLeaves = false;
};
