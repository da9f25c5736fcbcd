#pragma once

#include "qruvaccordionitem.h"

#include <QIcon>
#include <QSortFilterProxyModel>

class QListView;
class QModelIndex;
class QStandardItemModel;

// A proxy between a list accordion item's entries and its view (sorting,
// filtering); entries are matched without regard to case.
class QRUVAccordionProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit QRUVAccordionProxyModel(QObject* parent = nullptr);
};

// An accordion item whose content is a list of entries. Each entry shows an
// icon and a text and carries the text it inserts; double-clicking an entry,
// or pressing Return on it, asks for that text to be inserted.
class QRUVListViewAccordionItem : public QRUVAccordionItem
{
    Q_OBJECT

public:
    // The roles under which an entry of model() keeps its insertion.
    enum Role {
        InsertTextRole = Qt::UserRole + 1,
        CursorOffsetRole,
        SelectionLengthRole,
        ReplaceSelectionRole,
    };

    // `name` becomes the object name. With a proxy the view shows the entries
    // through it; a proxy without a parent becomes the item's child.
    QRUVListViewAccordionItem(
        const QString& name, QWidget* parent = nullptr, QRUVAccordionProxyModel* proxy = nullptr);

    // The entries, in the order they were added.
    QStandardItemModel* model() const { return m_model; }
    QListView* view() const { return m_view; }

    // Removes every entry.
    void clear();

    // Appends an entry showing `icon` and `text` that inserts `insertText`;
    // the other three values are those of insertTextRequested.
    void addItem(const QIcon& icon, const QString& text, const QString& insertText,
        int cursorOffset, int selectionLength, bool replaceSelection);

    // Makes entry number `row` (of model()) show `icon` and `text` and insert `insertText`, as
    // addItem would; nothing when there is no such entry.
    void setItem(int row, const QIcon& icon, const QString& text, const QString& insertText,
        int cursorOffset, int selectionLength, bool replaceSelection);
    // Asks for the insertion of the entry at `index` (of the view's model).
    void requestInsert(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStandardItemModel* m_model = nullptr;
    QRUVAccordionProxyModel* m_proxy = nullptr;
    QListView* m_view = nullptr;
};
