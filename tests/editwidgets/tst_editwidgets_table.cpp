/*
 * Checks an editable table from the model up to the mouse and keyboard. The first tests drive a
 * proxy alone, which shows a source model plus one blank row at the end, and compare its rows with
 * the source after edits, inserts, removals and sorts. The later ones build a whole widget around
 * such a proxy and act on it by clicks, keys, buttons and the clipboard, then read the result back
 * from the source. Row numbers are therefore proxy rows in most calls, and the row equal to the
 * source's row count is the blank one.
 */
#include "qruvblankrowmodel.h"
#include "qruvmodalresponder.h"
#include "qruvtableview.h"
#include "qruvtablewidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

using Rows = QList<QList<QString>>;

namespace {

// A mapping-style table: three text columns with headers.
QStandardItemModel* mappingModel(const Rows& rows, QObject* parent)
{
    // The parent owns the model, and appendRow hands each item over to it, so callers free at most
    // the model itself.
    auto* model = new QStandardItemModel(0, 3, parent);
    model->setHorizontalHeaderLabels({"Current Port", "New Port", "Direction"});
    for (const QList<QString>& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& text : row)
            items.append(new QStandardItem(text));
        model->appendRow(items);
    }
    return model;
}

// Reads the top-level rows through the display role. A cell without data comes out as an empty
// string, so a cell never filled and one holding "" compare equal here; tests that care about the
// difference check isValid() on the data instead.
Rows rowsOf(const QAbstractItemModel& model)
{
    Rows rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QList<QString> cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data().toString());
        rows.append(cells);
    }
    return rows;
}

// A table widget set up the way a pane sets up a mapping table.
struct MappingTable
{
    // The selection model is handed over before the view has its model, which is one of the two
    // orders paneStyleSetupInEitherOrder covers. Tables built with the same key accept each
    // other's copied rows, and the default key makes that the normal case.
    explicit MappingTable(const Rows& rows = {}, const QString& key = QStringLiteral("PortMappingTable"))
    {
        widget.setMoveButtonsVisible(true, true);
        widget.supportCopyPaste(key);
        widget.enableCopyPaste(true, true);
        // Source and proxy are children of the view, so they go away with the widget and the raw
        // pointers below are valid only as long as it lives.
        source = mappingModel(rows, widget.view());
        proxy = new QRUVBlankRowModel(widget.view());
        proxy->setSourceModel(source);
        // A selection model built this way is a child of the proxy it works on, so it needs no
        // owner of its own.
        widget.view()->setSelectionModel(new QItemSelectionModel(proxy));
        widget.setModel(proxy, nullptr);
        widget.view()->setModelWithProxy(proxy, nullptr);
        widget.view()->setSingleClickEditEnabled(true);
        widget.resize(500, 300);
    }

    // Replaces the selection with the given proxy rows over all three columns. Passing the
    // source's row count selects the blank row too, which several tests do on purpose to see that
    // it is left out.
    void select(const QList<int>& rows)
    {
        QItemSelection selection;
        for (int row : rows)
            selection.select(proxy->index(row, 0), proxy->index(row, 2));
        widget.view()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }

    QRUVTableWidget widget;
    QStandardItemModel* source = nullptr;
    QRUVBlankRowModel* proxy = nullptr;
};

// The rectangle is in viewport coordinates, so the click has to go to the viewport and not to the
// view. A failing QVERIFY returns from this helper only; the calling test runs on, which is why
// callers check for the editor themselves.
void clickCell(QRUVTableView* view, const QModelIndex& index)
{
    const QRect rect = view->visualRect(index);
    QVERIFY(rect.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data feeds rows to the one it is
// named after. Sources get the test object as parent, so one left behind by a check that returned
// early is still freed at the end.
class TableTest : public QObject
{
    Q_OBJECT

private slots:
    void blankRowIsShownAfterTheSourceRows();
    void editingTheBlankRowAppendsASourceRow_data();
    void editingTheBlankRowAppendsASourceRow();
    void appendingKeepsTheEditedRowAndAddsANewBlankRow();
    void rowCommandsPassToTheSource();
    void sourceChangesAreShown();
    void sortingTheSourceKeepsPersistentIndexes();

    void userTypesNewRowsIntoTheBlankRow();
    void paneStyleSetupInEitherOrder();
    void removeAndMoveSelectedRows();
    void buttonVisibility();
    void copyAndPasteRows();
    void malformedClipboardIsReported();
    void sortProxyShowsSortedRows();
};

void TableTest::blankRowIsShownAfterTheSourceRows()
{
    QStandardItemModel* source = mappingModel({{"A", "B", ""}}, this);
    QRUVBlankRowModel proxy;
    // Without a source there is not even a blank row; with one, the count is the source's rows
    // plus one, here 1 + 1 = 2.
    QCOMPARE(proxy.rowCount(), 0);
    proxy.setSourceModel(source);
    QCOMPARE(proxy.rowCount(), 2);
    QCOMPARE(proxy.columnCount(), 3);
    QCOMPARE(proxy.blankRow(), 1);
    QVERIFY(proxy.isBlankRow(1));
    QVERIFY(!proxy.isBlankRow(0));
    QCOMPARE(proxy.index(0, 1).data().toString(), QStringLiteral("B"));
    QVERIFY(!proxy.index(1, 1).data().isValid());
    // The blank row has no counterpart in the source, so its mapping is an invalid index. Code
    // that maps a proxy index must be ready for that.
    QVERIFY(!proxy.mapToSource(proxy.index(1, 0)).isValid());
    QCOMPARE(proxy.mapToSource(proxy.index(0, 2)), source->index(0, 2));
    QCOMPARE(proxy.mapFromSource(source->index(0, 1)), proxy.index(0, 1));
    QVERIFY(proxy.flags(proxy.index(1, 0)) & Qt::ItemIsEditable);
    // The blank cell must be its own buddy: an edit goes to the buddy, and this cell has no source
    // cell that could name one.
    QCOMPARE(proxy.buddy(proxy.index(1, 2)), proxy.index(1, 2));
    QCOMPARE(proxy.sibling(1, 0, proxy.index(0, 0)), proxy.index(1, 0));
    QCOMPARE(proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Current Port"));
    QCOMPARE(proxy.headerData(1, Qt::Vertical).toString(), QStringLiteral("*"));
    // Row 2 lies past the blank row, and the next line asks for a child of a cell: the model is a
    // flat table.
    QVERIFY(!proxy.index(2, 0).isValid());
    QVERIFY(!proxy.index(0, 0, proxy.index(0, 0)).isValid());
    delete source;
    // A source that is gone leaves nothing to show and takes nothing.
    QCOMPARE(proxy.rowCount(), 0);
    QVERIFY(!proxy.setData(proxy.index(0, 0), QStringLiteral("x")));
}

// Each row gives a role, a value and whether the write should make a new source row. Edit and
// display text count as an entry, even a single space or the number 0; empty text, no value and
// other roles do not.
void TableTest::editingTheBlankRowAppendsASourceRow_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("appends");

    QTest::newRow("text") << int(Qt::EditRole) << QVariant(QStringLiteral("Input")) << true;
    QTest::newRow("display text") << int(Qt::DisplayRole) << QVariant(QStringLiteral("Input")) << true;
    QTest::newRow("blank text is an entry") << int(Qt::EditRole) << QVariant(QStringLiteral(" ")) << true;
    QTest::newRow("number") << int(Qt::EditRole) << QVariant(0) << true;
    QTest::newRow("empty text") << int(Qt::EditRole) << QVariant(QString()) << false;
    QTest::newRow("no value") << int(Qt::EditRole) << QVariant() << false;
    QTest::newRow("a mark is no entry") << int(Qt::ToolTipRole) << QVariant(QStringLiteral("bad")) << false;
    QTest::newRow("user role") << int(Qt::UserRole + 7) << QVariant(QStringLiteral("x")) << false;
}

void TableTest::editingTheBlankRowAppendsASourceRow()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, appends);

    QStandardItemModel* source = mappingModel({{"A", "B", "Out"}}, this);
    QRUVBlankRowModel proxy;
    proxy.setSourceModel(source);
    // The source has one row, so proxy row 1 is the blank one. The return value has to tell
    // whether a row was really appended.
    QCOMPARE(proxy.setData(proxy.index(1, 1), value, role), appends);
    QCOMPARE(source->rowCount(), appends ? 2 : 1);
    // Holds in both cases: one blank row follows the source rows, whether the write was taken or
    // refused.
    QCOMPARE(proxy.rowCount(), source->rowCount() + 1);
    if (appends) {
        QCOMPARE(source->index(1, 1).data(role), value);
        // Only the written column gets data; the other cells of the appended row stay unset.
        QVERIFY(!source->index(1, 0).data().isValid());
        QVERIFY(proxy.isBlankRow(2));
    }
    // The existing row is untouched either way.
    QCOMPARE(rowsOf(*source).first(), (QList<QString>{"A", "B", "Out"}));
    delete source;
}

void TableTest::appendingKeepsTheEditedRowAndAddsANewBlankRow()
{
    QStandardItemModel* source = mappingModel({{"A", "B", ""}}, this);
    QRUVBlankRowModel proxy;
    proxy.setSourceModel(source);

    // Persistent indexes stand in for what a view holds on to, such as its current cell or an open
    // editor, while the row is appended.
    const QPersistentModelIndex edited(proxy.index(1, 0));
    const QPersistentModelIndex above(proxy.index(0, 0));
    QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);

    QVERIFY(proxy.setData(edited, QStringLiteral("C")));
    // The new row is announced under the edited one: that one is the new blank row.
    QCOMPARE(inserted.count(), 1);
    // With one source row the blank row was 1. Announcing the insert at 1 would push the edited
    // index down to 2, away from the text just typed; announcing it at 2 leaves it in place.
    QCOMPARE(inserted.first().at(1).toInt(), 2);
    QCOMPARE(inserted.first().at(2).toInt(), 2);
    // Row 1 was blank and now shows the source's new row. No insert is announced for it, so views
    // learn of its content by dataChanged.
    QCOMPARE(changed.count(), 1);
    // The cell the user typed into is the new row's cell, not the new blank row's.
    QCOMPARE(edited.row(), 1);
    QCOMPARE(edited.data().toString(), QStringLiteral("C"));
    QCOMPARE(proxy.mapToSource(edited), source->index(1, 0));
    QCOMPARE(above.row(), 0);

    // Typing on in the same row fills the new row.
    QVERIFY(proxy.setData(proxy.index(1, 1), QStringLiteral("D")));
    // Row 1 is an ordinary row by now, so the second write changes it and appends nothing: three
    // proxy rows, not four.
    QCOMPARE(rowsOf(*source), (Rows{{"A", "B", ""}, {"C", "D", ""}}));
    QCOMPARE(proxy.rowCount(), 3);
    delete source;
}

void TableTest::rowCommandsPassToTheSource()
{
    QStandardItemModel* source = mappingModel({{"A", "1", ""}, {"B", "2", ""}, {"C", "3", ""}}, this);
    QRUVBlankRowModel proxy;
    proxy.setSourceModel(source);

    QVERIFY(!proxy.removeRows(3, 1));  // the blank row stays
    // Rows 2 and 3 are asked for and 3 is the blank one. Row 2 alone could go, but nothing is
    // removed, as the unchanged count below shows.
    QVERIFY(!proxy.removeRows(2, 2));  // a range reaching it is refused whole
    QCOMPARE(source->rowCount(), 3);
    QVERIFY(proxy.removeRows(1, 1));
    QCOMPARE(rowsOf(*source), (Rows{{"A", "1", ""}, {"C", "3", ""}}));

    QVERIFY(!proxy.insertRows(3, 1)); // not after the blank row
    // Two source rows are left, so row 2 is the blank row and the new row becomes the last one of
    // the source.
    QVERIFY(proxy.insertRows(2, 1));  // just before it
    QCOMPARE(source->rowCount(), 3);
    QVERIFY(proxy.insertRows(0, 2));
    QCOMPARE(source->rowCount(), 5);
    // After two rows at the top and one at the end the source holds empty, empty, A, C, empty. A
    // is at 2 and the blank row at 5.
    QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("A"));

    QVERIFY(proxy.clearItemData(proxy.index(5, 0))); // the blank row is empty already
    QVERIFY(proxy.clearItemData(proxy.index(2, 0)));
    QVERIFY(!source->index(2, 0).data().isValid());

    // Several roles at once into the blank row make one row.
    QMap<int, QVariant> roles{{Qt::EditRole, QStringLiteral("E")}, {Qt::ToolTipRole, QStringLiteral("tip")}};
    // Writing the roles one by one would be wrong if each made a row: the count goes from 5 to 6
    // once, and the tooltip, which could not start a row alone, lands in that same row.
    QVERIFY(proxy.setItemData(proxy.index(5, 1), roles));
    QCOMPARE(source->rowCount(), 6);
    QCOMPARE(source->index(5, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("tip"));
    QVERIFY(!proxy.setItemData(proxy.index(6, 1), {{Qt::ToolTipRole, QStringLiteral("tip")}}));
    QCOMPARE(source->rowCount(), 6);
    delete source;
}

void TableTest::sourceChangesAreShown()
{
    QStandardItemModel* source = mappingModel({}, this);
    QRUVBlankRowModel proxy;
    proxy.setSourceModel(source);
    // Follows the blank row while the source is empty, so it starts at row 0.
    const QPersistentModelIndex blank(proxy.index(0, 1));

    source->appendRow({new QStandardItem("A"), new QStandardItem("B"), new QStandardItem()});
    QCOMPARE(proxy.rowCount(), 2);
    // The opposite of typing into the blank row: there a persistent index stays with the filled
    // row, here it moves down with the blank one.
    QCOMPARE(blank.row(), 1); // someone else's row goes in above the blank row
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("A"));

    source->item(0, 1)->setText(QStringLiteral("B2"));
    QCOMPARE(proxy.index(0, 1).data().toString(), QStringLiteral("B2"));

    source->insertColumn(3);
    QCOMPARE(proxy.columnCount(), 4);

    source->removeRows(0, 1);
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(blank.row(), 0);

    source->clear();
    // Clearing drops the columns as well. The blank row still counts as a row, but without columns
    // it has no cells.
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(proxy.columnCount(), 0);

    // A new source replaces the old one.
    QStandardItemModel* other = mappingModel({{"X", "Y", ""}}, this);
    proxy.setSourceModel(other);
    QCOMPARE(proxy.rowCount(), 2);
    // The old source is still alive and sends its signals; the proxy must no longer react to them.
    source->appendRow(new QStandardItem("ignored"));
    QCOMPARE(proxy.rowCount(), 2);
    delete source;
    delete other;
}

void TableTest::sortingTheSourceKeepsPersistentIndexes()
{
    QStandardItemModel* source = mappingModel({{"c", "", ""}, {"a", "", ""}, {"b", "", ""}}, this);
    QRUVBlankRowModel proxy;
    proxy.setSourceModel(source);
    const QPersistentModelIndex c(proxy.index(0, 0));
    const QPersistentModelIndex blank(proxy.index(3, 2));
    // The order c, a, b becomes a, b, c, so the index on c moves from 0 to 2. The blank row takes
    // no part in the sort and keeps row 3, though it has no source index to be mapped through.
    source->sort(0);
    QCOMPARE(c.row(), 2);
    QCOMPARE(c.data().toString(), QStringLiteral("c"));
    QCOMPARE(blank.row(), 3);
    QCOMPARE(blank.column(), 2);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("a"));
    delete source;
}

void TableTest::userTypesNewRowsIntoTheBlankRow()
{
    MappingTable table;
    table.widget.show();
    // Cell rectangles and keyboard focus are dependable only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&table.widget));
    QRUVTableView* view = table.widget.view();

    // One click on the blank row's first cell opens its editor.
    clickCell(view, table.proxy->index(0, 0));
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("Reader"));
    QTest::keyClick(editor, Qt::Key_Tab); // commits and opens the next cell
    QCOMPARE(table.source->rowCount(), 1);
    QCOMPARE(table.source->index(0, 0).data().toString(), QStringLiteral("Reader"));
    // Committing appended a row in the middle of the Tab step. The current cell must still be the
    // next one in the same row, not one in the new blank row.
    QCOMPARE(view->currentIndex(), table.proxy->index(0, 1));

    // The focus widget is asked for because the first editor may still be a child of the viewport:
    // Qt deletes closed editors later, and findChild could return that one.
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("Source"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // Return commits through the event queue
    QCOMPARE(rowsOf(*table.source), (Rows{{"Reader", "Source", ""}}));
    QCOMPARE(table.proxy->rowCount(), 2);

    // Opening a blank cell and leaving it empty adds nothing.
    clickCell(view, table.proxy->index(1, 1));
    editor = view->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(table.source->rowCount(), 1);
    QCOMPARE(table.proxy->rowCount(), 2);
}

void TableTest::paneStyleSetupInEitherOrder()
{
    // Qt warns when a view gets a selection model that works on another model than its own. That
    // warning leaves the program running, so it is turned into a test failure here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*selection model.*")));
    // Selection model first (MappingTable), then models: the view shows the
    // proxy and keeps the pane's selection model.
    {
        MappingTable table;
        QCOMPARE(table.widget.view()->model(), table.proxy);
        QItemSelectionModel* selection = table.widget.view()->selectionModel();
        QCOMPARE(selection->model(), table.proxy);
        QVERIFY(selection->parent()); // freed with its model
        QVERIFY(table.widget.view()->singleClickEditEnabled());
    }
    // Models first, then the selection model.
    {
        // Guarded pointers show what the widget's destruction takes with it: the view frees source
        // and proxy, and the proxy frees the selection model.
        QPointer<QRUVTableWidget> widget = new QRUVTableWidget;
        auto* source = mappingModel({{"A", "B", ""}}, widget->view());
        auto* proxy = new QRUVBlankRowModel(widget->view());
        proxy->setSourceModel(source);
        widget->setModel(proxy, nullptr);
        QPointer<QItemSelectionModel> selection = new QItemSelectionModel(proxy);
        widget->view()->setSelectionModel(selection);
        QCOMPARE(widget->view()->selectionModel(), selection.data());
        // The widget follows the new selection model.
        selection->select(proxy->index(0, 0), QItemSelectionModel::Select);
        // Reading the widget's own selection and its remove action shows that both moved over to a
        // selection model set after the models.
        QCOMPARE(widget->selectedRows(), (QList<int>{0}));
        QVERIFY(widget->removeAction()->isEnabled());
        QPointer<QStandardItemModel> sourceGuard = source;
        delete widget;
        QVERIFY(selection.isNull());
        QVERIFY(sourceGuard.isNull());
    }
}

void TableTest::removeAndMoveSelectedRows()
{
    MappingTable table({{"A", "1", ""}, {"B", "2", ""}, {"C", "3", ""}, {"D", "4", ""}});
    table.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.widget));

    // With four source rows, row 4 is the blank one. It does not count as selected and does not
    // keep B from moving.
    table.select({1, 4}); // B and the blank row
    QCOMPARE(table.widget.selectedRows(), (QList<int>{1}));
    table.widget.moveSelectedRowsUp();
    QCOMPARE(rowsOf(*table.source).at(0).at(0), QStringLiteral("B"));
    // The selection travels with the moved rows, so repeated calls keep moving the same ones.
    QCOMPARE(table.widget.selectedRows(), (QList<int>{0}));
    table.widget.moveSelectedRowsUp(); // already at the top
    QCOMPARE(rowsOf(*table.source).at(0).at(0), QStringLiteral("B"));

    // Two adjacent rows move as a block and keep their order: B, A, C, D becomes C, B, A, D.
    table.select({0, 1});
    table.widget.moveSelectedRowsDown();
    QCOMPARE(rowsOf(*table.source), (Rows{{"C", "3", ""}, {"B", "2", ""}, {"A", "1", ""}, {"D", "4", ""}}));
    QCOMPARE(table.widget.selectedRows(), (QList<int>{1, 2}));
    // The first call brings the block to rows 2 and 3. The second finds it at the end and must
    // change nothing, not even swap the two rows.
    table.widget.moveSelectedRowsDown();
    table.widget.moveSelectedRowsDown(); // never below the last real row
    QCOMPARE(rowsOf(*table.source), (Rows{{"C", "3", ""}, {"D", "4", ""}, {"B", "2", ""}, {"A", "1", ""}}));

    // Moving keeps every role of a cell with it.
    table.source->item(3, 0)->setToolTip(QStringLiteral("marked"));
    table.select({3});
    table.widget.moveSelectedRowsUp();
    QCOMPARE(table.source->item(2, 0)->toolTip(), QStringLiteral("marked"));
    // B has taken the place of A in row 3. An empty tooltip there shows that the mark moved and
    // was not copied or left behind.
    QCOMPARE(table.source->item(3, 0)->toolTip(), QString());

    // The Delete key removes the selected rows, not the blank one.
    table.select({0, 2, 4});
    table.widget.view()->setFocus();
    QTest::keyClick(table.widget.view(), Qt::Key_Delete);
    QCOMPARE(rowsOf(*table.source), (Rows{{"D", "4", ""}, {"B", "2", ""}}));
    QCOMPARE(table.proxy->rowCount(), 3);

    // Only the blank row is selected, so there is nothing to remove and the action is off.
    table.select({2});
    QVERIFY(!table.widget.removeAction()->isEnabled());
    table.widget.removeSelectedRows();
    QCOMPARE(table.source->rowCount(), 2);
}

void TableTest::buttonVisibility()
{
    MappingTable table({{"A", "1", ""}});
    table.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.widget));
    auto* up = table.widget.findChild<QToolButton*>(QStringLiteral("moveUpButton"));
    auto* down = table.widget.findChild<QToolButton*>(QStringLiteral("moveDownButton"));
    auto* remove = table.widget.findChild<QToolButton*>(QStringLiteral("removeRowsButton"));
    QVERIFY(up && down && remove);
    QVERIFY(up->isVisible() && down->isVisible() && remove->isVisible());
    QVERIFY(!remove->isEnabled()); // nothing selected

    // The first flag governs both move buttons, the second the remove button. Visibility is
    // separate from being enabled, which depends on the selection.
    table.widget.setMoveButtonsVisible(false, true);
    QVERIFY(!up->isVisible() && !down->isVisible());
    QVERIFY(remove->isVisible());
    table.select({0});
    QVERIFY(remove->isEnabled());
    table.widget.moveSelectedRowsDown(); // not offered, does nothing
    QCOMPARE(table.source->rowCount(), 1);

    table.widget.setMoveButtonsVisible(false, false);
    QVERIFY(!remove->isVisible());
}

void TableTest::copyAndPasteRows()
{
    MappingTable from({{"A", "1", "In"}, {"B", "2", ""}, {"C", "3", "Out"}});
    MappingTable to({{"X", "9", ""}});
    MappingTable otherKind({}, QStringLiteral("OtherTable"));
    // The table's key is part of the format name, and that is what keeps tables of different kinds
    // apart.
    QCOMPARE(from.widget.clipboardFormat(), QStringLiteral("application/x-ruv-table-PortMappingTable"));

    // Row 3 is the blank row and must not show up in the copy. The plain text has tabs between
    // cells and a line break between rows, with none after the last.
    from.select({0, 2, 3});
    from.widget.copySelectedRows();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data->hasFormat(from.widget.clipboardFormat()));
    QCOMPARE(data->text(), QStringLiteral("A\t1\tIn\nC\t3\tOut"));

    // Pasted after the last selected row.
    to.select({0});
    to.widget.pasteRows();
    QCOMPARE(rowsOf(*to.source), (Rows{{"X", "9", ""}, {"A", "1", "In"}, {"C", "3", "Out"}}));
    // The pasted rows become the selection, so another paste would go in below them.
    QCOMPARE(to.widget.selectedRows(), (QList<int>{1, 2}));

    // Without a selection: at the end, before the blank row.
    to.widget.view()->selectionModel()->clearSelection();
    to.widget.pasteRows();
    // Three rows plus the two still on the clipboard make five, with the blank row after them at
    // 5.
    QCOMPARE(to.source->rowCount(), 5);
    QCOMPARE(to.source->index(4, 0).data().toString(), QStringLiteral("C"));
    QVERIFY(to.proxy->isBlankRow(5));

    // Ctrl+V in the table does the same.
    to.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&to.widget));
    to.widget.view()->setFocus();
    to.select({0});
    QTest::keyClick(to.widget.view(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(to.source->rowCount(), 7);

    // A table of another kind takes none of it.
    otherKind.widget.pasteRows();
    QCOMPARE(otherKind.source->rowCount(), 0);

    // Paste switched off.
    to.widget.enableCopyPaste(true, false);
    to.widget.pasteRows();
    QCOMPARE(to.source->rowCount(), 7);
    QVERIFY(!to.widget.pasteAction()->isEnabled());

    // Rows with fewer or more cells than columns.
    auto* mime = new QMimeData;
    mime->setData(from.widget.clipboardFormat(), R"([["only"],["a","b","c","extra"]])");
    QApplication::clipboard()->setMimeData(mime);
    MappingTable ragged;
    ragged.widget.pasteRows();
    // A short row is filled up with empty cells, and the fourth cell of the long one is dropped
    // because the table has three columns.
    QCOMPARE(rowsOf(*ragged.source), (Rows{{"only", "", ""}, {"a", "b", "c"}}));
}

void TableTest::malformedClipboardIsReported()
{
    // The content must be an array of arrays of strings. In turn these are no JSON at all, an
    // object, a row with a number in it, and a row that is no array.
    const QList<QByteArray> contents = {"not json", R"({"rows": []})", R"([["a", 1]])", R"(["a"])"};
    for (const QByteArray& content : contents) {
        auto* mime = new QMimeData;
        mime->setData(QStringLiteral("application/x-ruv-table-PortMappingTable"), content);
        QApplication::clipboard()->setMimeData(mime);

        MappingTable table({{"A", "1", ""}});
        ModalResponder responder;
        // The answer is prepared before pasteRows, since a modal error box would otherwise hold
        // the test there.
        responder.closeError();
        table.widget.pasteRows();
        QVERIFY2(responder.allAnswered(), content.constData());
        QCOMPARE(responder.calls().first().title, QStringLiteral("Paste Rows"));
        // The third content starts with a usable cell, but a paste is taken whole or not at all.
        QCOMPARE(rowsOf(*table.source), (Rows{{"A", "1", ""}}));
    }
}

void TableTest::sortProxyShowsSortedRows()
{
    QRUVTableWidget widget;
    auto* source = mappingModel({{"b", "", ""}, {"a", "", ""}}, &widget);
    auto* sorter = new QSortFilterProxyModel(&widget);
    // The second argument is put between model and view, and setModel connects it to the source.
    // With nullptr, as in the other tests, the view shows the first argument directly.
    widget.setModel(source, sorter);
    QCOMPARE(widget.view()->model(), sorter);
    QCOMPARE(sorter->sourceModel(), source);
    QVERIFY(widget.view()->isSortingEnabled());
    widget.view()->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(sorter->index(0, 0).data().toString(), QStringLiteral("a"));

    // The selection names rows of the model, whatever the sorted order.
    widget.view()->selectionModel()->select(sorter->index(0, 0), QItemSelectionModel::Select);
    // Sorted row 0 shows "a", which is row 1 of the source. Removing by the sorted row number
    // would delete "b" instead.
    QCOMPARE(widget.selectedRows(), (QList<int>{1}));
    widget.removeSelectedRows();
    QCOMPARE(rowsOf(*source), (Rows{{"b", "", ""}}));
}

// The class is declared in a .cpp file, so its generated moc code has to be included at the end.
QTEST_MAIN(TableTest)
#include "tst_editwidgets_table.moc"
