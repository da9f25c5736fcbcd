#pragma once

#include <QList>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>
#include <QWidget>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QAction;
class QMimeData;
class QRUVTableView;
class QToolButton;

// A table of rows the user edits in place, with buttons (and keys) to move
// the selected rows up and down and to remove them, and copying and pasting
// of whole rows between tables of the same kind.
//
// The rows are those of the model handed to setModel (with a QRUVBlankRowModel
// its blank row is never moved, removed or copied). The widget owns its view
// and buttons; it owns no model.
class QRUVTableWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QRUVTableWidget(QWidget* parent = nullptr);

    QRUVTableView* view() const { return m_view; }

    // The model whose rows the commands work on, shown by the view (through
    // `sortProxy` when one is given; moving rows is then not offered).
    void setModel(QAbstractItemModel* model, QSortFilterProxyModel* sortProxy);
    QAbstractItemModel* model() const { return m_model; }

    // Shows or hides the Move Up and Move Down buttons, and the Remove button.
    // A new widget shows all three.
    void setMoveButtonsVisible(bool moveButtonsVisible, bool removeButtonVisible);

    // Rows are copied under a clipboard format of their own for `key`, and only
    // rows copied under the same key are pasted. Without a key nothing is copied.
    void supportCopyPaste(const QString& key);
    // Switches the Copy (Ctrl+C) and Paste (Ctrl+V) commands on or off; both
    // start off.
    void enableCopyPaste(bool copyEnabled, bool pasteEnabled);
    // "application/x-ruv-table-" followed by the key, or empty without one.
    QString clipboardFormat() const;

    // Writes what is typed in an open cell editor into its cell and closes the editor, so
    // that a reader of the model sees it (a toolbar button takes no focus from the cell).
    void forceEditCommit();

    // The rows of model() that hold a selected cell, in ascending order.
    QList<int> selectedRows() const;

    // The commands of the buttons, keys and context menu.
    void moveSelectedRowsUp();
    void moveSelectedRowsDown();
    void removeSelectedRows();
    void copySelectedRows();
    // Inserts the rows on the clipboard after the last selected row (at the
    // end when none is selected) and selects them. Clipboard content that is
    // not rows of this table's kind is reported to the user and changes nothing.
    void pasteRows();

    // The clipboard content for `rows` of model() (a new object the caller
    // owns): the cell texts under clipboardFormat() as a JSON array of rows,
    // and as tab-separated lines of plain text. rowsFromMimeData reads such
    // content back (false when it holds none of this table's kind).
    QMimeData* mimeDataForRows(const QList<int>& rows) const;
    bool rowsFromMimeData(const QMimeData* data, QList<QList<QString>>& rows) const;

    QAction* copyAction() const { return m_copyAction; }
    QAction* pasteAction() const { return m_pasteAction; }
    QAction* removeAction() const { return m_removeAction; }

private:
    int mapRowToModel(int viewRow) const;
    int endRow() const;
    QAbstractItemDelegate* delegateForColumn(int column) const;
    void watchSelection();
    bool isRealRow(int row) const;
    void moveSelectedRows(int delta);
    void swapRows(int first, int second);
    void selectRows(const QList<int>& rows);
    void updateButtons();
    void showContextMenu(const QPoint& pos);

    QRUVTableView* m_view = nullptr;
    QPointer<QAbstractItemModel> m_model;
    QPointer<QSortFilterProxyModel> m_sortProxy;
    QToolButton* m_upButton = nullptr;
    QToolButton* m_downButton = nullptr;
    QToolButton* m_removeButton = nullptr;
    QAction* m_upAction = nullptr;
    QAction* m_downAction = nullptr;
    QAction* m_removeAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QString m_copyPasteKey;
    bool m_moveButtonsVisible = true;
    bool m_removeButtonVisible = true;
    bool m_copyEnabled = false;
    bool m_pasteEnabled = false;
    QList<QMetaObject::Connection> m_modelConnections;
    QMetaObject::Connection m_selectionConnection;
};
