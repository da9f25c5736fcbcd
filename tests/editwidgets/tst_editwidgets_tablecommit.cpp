/*
 * Checks that text in an open cell editor is written to the model on request, and that an edit
 * already ended is not written again. The tests put a small QStandardItemModel behind a table or
 * view, open an editor with edit() and look at the source model for the result. Two of them go
 * through the table widget's forceEditCommit(); the last emits the delegate's signals itself and
 * then calls the view's commitOpenEditor().
 */
#include "qruvblankrowmodel.h"
#include "qruvtableview.h"
#include "qruvtablewidget.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>

// forceEditCommit: what is typed in an open cell editor reaches the model without the
// focus leaving the cell (a toolbar button takes none).
class TableCommitTest : public QObject
{
    Q_OBJECT

private slots:
    void typedTextReachesTheModel_data();
    void typedTextReachesTheModel();
    void withoutAnOpenEditorNothingChanges();
    void anEditEndedTwiceWritesOnce();
};

void TableCommitTest::typedTextReachesTheModel_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("existing row") << 0 << 1;
    // The source has one row, so row 1 exists only in the blank row model; committing there must
    // add it to the source and make two.
    QTest::newRow("blank row") << 1 << 2;
}

void TableCommitTest::typedTextReachesTheModel()
{
    QFETCH(int, row);
    QFETCH(int, rowsAfter);
    QRUVTableWidget table;
    auto* source = new QStandardItemModel(0, 2, &table);
    source->appendRow({new QStandardItem("a"), new QStandardItem("b")});
    auto* blankRow = new QRUVBlankRowModel(&table);
    blankRow->setSourceModel(source);
    table.setModel(blankRow, nullptr);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    QRUVTableView* view = table.view();
    const QModelIndex cell = blankRow->index(row, 1);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    QVERIFY(editor);
    // Typing then replaces the old text instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("typed"));
    // Typing alone adds no row, not even in the blank row; only the commit does.
    QCOMPARE(source->rowCount(), 1);

    table.forceEditCommit();
    QCOMPARE(source->rowCount(), rowsAfter);
    QCOMPARE(source->index(row, 1).data().toString(), QStringLiteral("typed"));
    QVERIFY(!view->indexWidget(cell));
}

void TableCommitTest::withoutAnOpenEditorNothingChanges()
{
    QRUVTableWidget table;
    QStandardItemModel source(0, 1);
    source.appendRow(new QStandardItem("a"));
    table.setModel(&source, nullptr);
    table.forceEditCommit();
    // The second call covers a table with no model at all.
    table.setModel(nullptr, nullptr);
    table.forceEditCommit();
    QCOMPARE(source.index(0, 0).data().toString(), QStringLiteral("a"));
}

// A delegate that ends an edit twice (a pick ends it, and the key that picked ends it again,
// queued): the second end finds the editor closed and changes nothing.
void TableCommitTest::anEditEndedTwiceWritesOnce()
{
    // Turns Qt's warning about a foreign editor into a failure, so the second end must not reach
    // Qt's own handling.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    QStandardItemModel source(0, 1);
    source.appendRow(new QStandardItem("a"));
    QRUVTableView view;
    view.setModelWithProxy(&source, nullptr);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QModelIndex cell = source.index(0, 0);
    view.setCurrentIndex(cell);
    view.edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(cell));
    QVERIFY(editor);
    editor->setText(QStringLiteral("picked"));
    QAbstractItemDelegate* delegate = view.itemDelegate();
    // Commit comes before close, because the value is read from the editor while the view still
    // holds it.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    QCOMPARE(source.item(0)->text(), QStringLiteral("picked"));
    QVERIFY(!view.indexWidget(cell));

    // The closed editor is deleted only once the event loop runs, so the pointer still holds here;
    // a wait added above would break that. The new text would show up in the model if the second
    // end wrote anything.
    editor->setText(QStringLiteral("again"));
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    view.commitOpenEditor();
    QCOMPARE(source.item(0)->text(), QStringLiteral("picked"));
}

QTEST_MAIN(TableCommitTest)
#include "tst_editwidgets_tablecommit.moc"
