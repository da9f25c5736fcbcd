/*
 * Checks how QRUVChoiceDelegate judges cell text and marks refused cells. The first tests call the
 * delegate directly on a small item model; the later ones build a table widget and mostly drive it
 * with mouse and key events. Two rules wrapped in a SingleStringValidator give the verdict, the
 * delegate stores the message on the cell, and isMarkedInvalid and validationMessage read it back.
 * In the table tests an edit passes from the view through the blank row proxy into the source
 * model, so results are mostly read from the source.
 */
#include "qruvblankrowmodel.h"
#include "qruvchoicedelegate.h"
#include "qruvtableview.h"
#include "qruvtablewidget.h"
#include "uiparammodelvalidator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using ui::param::model::SingleStringValidator;
using ui::param::model::StringValidateFunc;

namespace {

// The rule and the expected values share this constant because the tests compare the stored
// message word for word.
const QString kNotAChoice = QStringLiteral("The name does not match any existing choices");

// Valid when the delegate takes free text, or when the text is one of its choices.
class ChoiceRule : public StringValidateFunc
{
public:
    // Keeps the pointer and asks the delegate on each call, so choices set later count without
    // installing a new validator; refreshMarksAndUnmarks depends on that. The delegate must still
    // exist whenever the rule runs.
    explicit ChoiceRule(const QRUVChoiceDelegate* delegate)
        : m_delegate(delegate)
    {
    }
    bool operator()(const QString& text, QString& message) const override
    {
        // The comparison takes the whole text and its case: "input" and "Inputs" both fail against
        // "Input". An editable delegate passes before its choices are looked at.
        if (m_delegate->isEditable() || m_delegate->choices().contains(text))
            return true;
        // Appends, so a message the caller has already begun is kept.
        message += kNotAChoice;
        return false;
    }

private:
    // Borrowed, not owned; the rule hangs on the validator of this same delegate and must not
    // delete it.
    const QRUVChoiceDelegate* m_delegate;
};

// No blanks in a name.
class NoBlanksRule : public StringValidateFunc
{
public:
    // Looks for the plain space character alone, so a tab passes. An empty text passes here too;
    // refusing that is left to the validator, as the "editable still needs a text" row shows.
    bool operator()(const QString& text, QString& message) const override
    {
        if (!text.contains(u' '))
            return true;
        message += QStringLiteral("A name has no blanks.");
        return false;
    }
};

// The validator comes back without a parent. Handing it to setEditable makes the delegate its
// parent, which validatorOwnership checks; a caller that keeps it must delete it.
SingleStringValidator* validatorWith(StringValidateFunc* rule)
{
    auto* validator = new SingleStringValidator;
    validator->setFunction(rule);
    return validator;
}

// The order matters: separatorCannotBePicked expects the dashes at index 1 and "Input" at index 2.
const QList<QString> kChoices{"Output", "-----", "Input", "Other"};

// A two-column table whose columns are edited through choice delegates, set up
// as a pane sets up its mapping table.
struct ChoiceTable
{
    ChoiceTable()
    {
        // Source, proxy and both delegates are children of the view, so they go away with the
        // widget and need no cleanup here.
        source = new QStandardItemModel(0, 2, widget.view());
        source->setHorizontalHeaderLabels({"Current Port", "New Port"});
        proxy = new QRUVBlankRowModel(widget.view());
        proxy->setSourceModel(source);
        widget.setMoveButtonsVisible(false, true);
        widget.supportCopyPaste(QStringLiteral("ChoiceTable"));
        widget.enableCopyPaste(true, true);
        widget.setModel(proxy, nullptr);
        // openEditor sends a single click, so without this setting it would have no editor to
        // find.
        widget.view()->setSingleClickEditEnabled(true);

        fixed = new QRUVChoiceDelegate(widget.view());
        fixed->setChoices(kChoices);
        // The rule needs the address of the delegate it judges for, so the delegate has to be
        // created first.
        fixed->setEditable(false, validatorWith(new ChoiceRule(fixed)));
        // Without this, a written text is stored but left unmarked; see writeCellMarksWhenAsked.
        fixed->setUpdateValidity(true);
        fixed->setOpenListOnEdit(true);
        free = new QRUVChoiceDelegate(widget.view());
        free->setChoices(kChoices);
        free->setEditable(true, validatorWith(new NoBlanksRule));
        free->setUpdateValidity(true);
        // The view does not take ownership of a column delegate, which is why both were given the
        // view as parent.
        widget.view()->setItemDelegateForColumn(0, fixed);
        widget.view()->setItemDelegateForColumn(1, free);
        widget.resize(500, 300);
    }

    QRUVTableWidget widget;
    QStandardItemModel* source = nullptr;
    QRUVBlankRowModel* proxy = nullptr;
    QRUVChoiceDelegate* fixed = nullptr;
    QRUVChoiceDelegate* free = nullptr;
};

// Clicks the middle of the cell and returns the editor, or null when none opened. The table must
// be shown and laid out first, or visualRect gives no usable place to click.
QComboBox* openEditor(QRUVTableView* view, const QModelIndex& index)
{
    const QRect rect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    return view->viewport()->findChild<QComboBox*>(QStringLiteral("choiceEditor"));
}

} // namespace

class ChoiceDelegateTest : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void refreshMarksAndUnmarks();
    void writeCellMarksWhenAsked();
    void writeCellIntoTheBlankRowAppends();
    void validatorOwnership();

    void userPicksAChoiceInTheBlankRow();
    void userTypesFreeText();
    void textOutsideTheChoicesSurvivesAnEdit();
    void separatorCannotBePicked();
    void pastedCellsAreJudged();
    void markedCellIsDrawnRed();
};

// Each row gives the mode, the text, the verdict and the exact message, which is empty for a valid
// text.
void ChoiceDelegateTest::validity_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("message");

    QTest::newRow("a choice") << false << "Input" << true << QString();
    QTest::newRow("not a choice") << false << "Inputs" << false << kNotAChoice;
    QTest::newRow("case counts") << false << "input" << false << kNotAChoice;
    // The rule searches the plain list, where the dashes are an ordinary string. That they cannot
    // be picked is a matter for the editor's list, not for validity.
    QTest::newRow("the separator is one of the choices") << false << "-----" << true << QString();
    // ChoiceRule would refuse an empty text as well, but the expected message is the required
    // message alone, without kNotAChoice behind it.
    QTest::newRow("empty is refused") << false << "" << false << SingleStringValidator::requiredMessage();
    QTest::newRow("editable takes any text") << true << "Anything" << true << QString();
    QTest::newRow("editable still needs a text") << true << "" << false << SingleStringValidator::requiredMessage();
}

void ChoiceDelegateTest::validity()
{
    QFETCH(bool, editable);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, message);

    QRUVChoiceDelegate delegate;
    delegate.setChoices(kChoices);
    delegate.setEditable(editable, validatorWith(new ChoiceRule(&delegate)));
    QString reason;
    QCOMPARE(delegate.isValidText(text, &reason), valid);
    QCOMPARE(reason, message);

    QStandardItemModel model(1, 1);
    // The model cell stays empty while the text is judged, so the verdict has to come from the
    // argument and not from the cell's own data.
    QCOMPARE(delegate.refreshValidity(text, &model, model.index(0, 0)), valid);
    QCOMPARE(QRUVChoiceDelegate::validationMessage(model.index(0, 0)), message);
    QCOMPARE(QRUVChoiceDelegate::isMarkedInvalid(model.index(0, 0)), !valid);
}

void ChoiceDelegateTest::refreshMarksAndUnmarks()
{
    QRUVChoiceDelegate delegate;
    delegate.setChoices({"A", "B"});
    delegate.setEditable(false, validatorWith(new ChoiceRule(&delegate)));
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem("C"));
    const QModelIndex cell = model.index(0, 0);
    // Created after setItem, so that filling the cell is not counted among the changes.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QVERIFY(!delegate.refreshValidity(QStringLiteral("C"), &model, cell));
    QVERIFY(QRUVChoiceDelegate::isMarkedInvalid(cell));
    QCOMPARE(changed.count(), 1);
    QVERIFY(!delegate.refreshValidity(QStringLiteral("C"), &model, cell)); // no change, no signal
    QCOMPARE(changed.count(), 1);

    // The port list changed: C is a choice now.
    delegate.setChoices({"A", "B", "C"});
    // The rule reads the choices through its delegate pointer, so the same validator now accepts
    // "C".
    QVERIFY(delegate.refreshValidity(QStringLiteral("C"), &model, cell));
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(cell));
    // One signal for setting the mark and one for clearing it; the repeated refresh in between
    // added none.
    QCOMPARE(changed.count(), 2);
    // The text itself is never touched by a refresh.
    QCOMPARE(cell.data().toString(), QStringLiteral("C"));

    // Without a validator everything is valid.
    QRUVChoiceDelegate plain;
    // The cell was already unmarked by the step before, so this shows that a delegate without a
    // validator accepts the text and leaves the cell unmarked.
    QVERIFY(plain.refreshValidity(QStringLiteral("anything"), &model, cell));
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(cell));
    // A cell of another model is not touched.
    QStandardItemModel other(1, 1);
    QVERIFY(!delegate.refreshValidity(QStringLiteral("Z"), &model, other.index(0, 0)));
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(other.index(0, 0)));
}

void ChoiceDelegateTest::writeCellMarksWhenAsked()
{
    QRUVChoiceDelegate delegate;
    delegate.setChoices({"A"});
    delegate.setEditable(false, validatorWith(new ChoiceRule(&delegate)));
    QStandardItemModel model(2, 1);

    // Marking is off until asked for: "X" is no choice, yet it is stored and the cell stays
    // unmarked.
    delegate.writeCell(QStringLiteral("X"), &model, model.index(0, 0));
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("X"));
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(model.index(0, 0)));

    delegate.setUpdateValidity(true);
    // Uses the second row, whose cell has neither text nor mark yet. A refused text is still
    // written; the mark comes on top of it.
    delegate.writeCell(QStringLiteral("X"), &model, model.index(1, 0));
    QCOMPARE(QRUVChoiceDelegate::validationMessage(model.index(1, 0)), kNotAChoice);
    delegate.writeCell(QStringLiteral("A"), &model, model.index(1, 0));
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(model.index(1, 0)));
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("A"));
}

void ChoiceDelegateTest::writeCellIntoTheBlankRowAppends()
{
    // Declared before the proxy, so it is destroyed after the proxy that reads from it.
    QStandardItemModel source(0, 2);
    QRUVBlankRowModel proxy;
    proxy.setSourceModel(&source);
    QRUVChoiceDelegate delegate;
    delegate.setChoices({"A"});
    delegate.setEditable(false, validatorWith(new ChoiceRule(&delegate)));
    delegate.setUpdateValidity(true);

    // With no source rows, proxy row 0 is the blank row. The write turns it into source row 0 and
    // the blank row moves to proxy row 1, so the index passed in no longer means the blank row
    // when the mark is set.
    delegate.writeCell(QStringLiteral("Z"), &proxy, proxy.index(0, 1));
    QCOMPARE(source.rowCount(), 1);
    QCOMPARE(source.index(0, 1).data().toString(), QStringLiteral("Z"));
    // The mark lands on the new row, not on the new blank row.
    QVERIFY(QRUVChoiceDelegate::isMarkedInvalid(source.index(0, 1)));
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(proxy.index(1, 1)));

    // An empty text into the blank row adds nothing, marked or not.
    delegate.writeCell(QString(), &proxy, proxy.index(1, 0));
    QCOMPARE(source.rowCount(), 1);
}

void ChoiceDelegateTest::validatorOwnership()
{
    // QPointer turns null when its object is deleted, which lets the test see who freed what. This
    // validator has no parent, so the delegate adopts it; the next one has a parent and keeps it.
    QPointer<SingleStringValidator> adopted = new SingleStringValidator;
    QObject pane;
    QPointer<SingleStringValidator> panes = new SingleStringValidator(&pane);
    {
        QRUVChoiceDelegate delegate;
        delegate.setEditable(false, adopted);
        QCOMPARE(adopted->parent(), &delegate);
        // The same validator again, later with another editable state: still one owner.
        delegate.setEditable(true, adopted);
        QCOMPARE(delegate.validator(), adopted.data());

        QRUVChoiceDelegate second;
        second.setEditable(false, panes);
        QCOMPARE(panes->parent(), &pane);
        // Deleting a child takes it off its parent's list, so the pane will not delete it a second
        // time.
        delete panes.data();
        // A validator freed by its owner leaves the delegate without one.
        QVERIFY(!second.validator());
        // Even an empty text is valid now, since the required check went away with the validator.
        QVERIFY(second.isValidText(QString()));
    }
    QVERIFY(adopted.isNull());
}

void ChoiceDelegateTest::userPicksAChoiceInTheBlankRow()
{
    ChoiceTable table;
    table.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.widget));

    // Held by QPointer because the pick closes the editor, and the combo box may be gone by the
    // time it is checked.
    QPointer<QComboBox> combo = openEditor(table.widget.view(), table.proxy->index(0, 0));
    QVERIFY(combo);
    QVERIFY(!combo->isEditable());
    // The list opens by itself.
    QTRY_VERIFY(combo->view()->isVisible());
    const int input = combo->findText(QStringLiteral("Input"));
    // findText gives -1 for a missing text, and 0 would be "Output"; "Input" is expected further
    // down.
    QVERIFY(input > 0);
    QAbstractItemView* list = combo->view();
    const QRect rect = list->visualRect(list->model()->index(input, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());

    // Polls, so the commit may arrive through the event loop after the click has returned.
    QTRY_COMPARE(table.source->rowCount(), 1);
    QCOMPARE(table.source->index(0, 0).data().toString(), QStringLiteral("Input"));
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(table.source->index(0, 0)));
    // The pick closed the editor.
    QTRY_VERIFY(combo.isNull() || !combo->isVisible());
    QVERIFY(table.proxy->isBlankRow(1));
}

void ChoiceDelegateTest::userTypesFreeText()
{
    ChoiceTable table;
    // The row exists beforehand, so the edit changes a cell of a real row instead of appending
    // one.
    table.source->appendRow({new QStandardItem("Input"), new QStandardItem()});
    table.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.widget));

    QComboBox* combo = openEditor(table.widget.view(), table.proxy->index(0, 1));
    QVERIFY(combo);
    QVERIFY(combo->isEditable());
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("new name"));
    // The field shows the refusal while the user types.
    QVERIFY(!combo->lineEdit()->toolTip().isEmpty());
    // Return commits a refused text too: "new name" is stored and then marked, not thrown away.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(table.source->index(0, 1).data().toString(), QStringLiteral("new name"));
    QCOMPARE(QRUVChoiceDelegate::validationMessage(table.source->index(0, 1)), QStringLiteral("A name has no blanks."));

    combo = openEditor(table.widget.view(), table.proxy->index(0, 1));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("new name"));
    combo->lineEdit()->selectAll();
    // Completion keeps the case the user types.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("out"));
    // Completion may add a tail to what was typed, so just the three typed characters are
    // compared: "out" must not become "Out".
    QCOMPARE(combo->lineEdit()->text().left(3), QStringLiteral("out"));
    // Replaces the whole field, including any completed tail, so that Return commits exactly
    // "NewName".
    combo->lineEdit()->setText(QStringLiteral("NewName"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(table.source->index(0, 1).data().toString(), QStringLiteral("NewName"));
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(table.source->index(0, 1)));
}

void ChoiceDelegateTest::textOutsideTheChoicesSurvivesAnEdit()
{
    ChoiceTable table;
    // Keeps the list closed, so the test can leave the cell with nothing picked.
    table.fixed->setOpenListOnEdit(false);
    table.source->appendRow({new QStandardItem("GonePort"), new QStandardItem("x")});
    table.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.widget));

    QComboBox* combo = openEditor(table.widget.view(), table.proxy->index(0, 0));
    QVERIFY(combo);
    // The combo box is not editable and "GonePort" is none of its choices, yet it must show that
    // text, or leaving the cell would overwrite it with something else.
    QCOMPARE(combo->currentText(), QStringLiteral("GonePort"));
    // Going on to the next cell without picking anything commits the text unchanged.
    QVERIFY(openEditor(table.widget.view(), table.proxy->index(0, 1)));
    QCOMPARE(table.source->index(0, 0).data().toString(), QStringLiteral("GonePort"));
    // It is judged though: the port is gone.
    QCOMPARE(QRUVChoiceDelegate::validationMessage(table.source->index(0, 0)), kNotAChoice);
}

void ChoiceDelegateTest::separatorCannotBePicked()
{
    ChoiceTable table;
    QWidget parent;
    // Calls the delegate directly, without a view; the editor is a child of the local parent
    // widget and is freed with it.
    QWidget* editor = table.fixed->createEditor(&parent, QStyleOptionViewItem(), table.proxy->index(0, 0));
    auto* combo = qobject_cast<QComboBox*>(editor);
    QVERIFY(combo);
    // The separator takes up an entry, so all four choices count and the indexes match kChoices.
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(0), QStringLiteral("Output"));
    // QComboBox marks its separators with this role text, which its item delegate looks for when
    // drawing a line.
    QCOMPARE(combo->itemData(1, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    QCOMPARE(combo->itemText(2), QStringLiteral("Input"));
    auto* items = qobject_cast<QStandardItemModel*>(combo->model());
    QVERIFY(items);
    QVERIFY(!(items->item(1)->flags() & Qt::ItemIsSelectable));
}

void ChoiceDelegateTest::pastedCellsAreJudged()
{
    ChoiceTable table;
    auto* mime = new QMimeData;
    // An array of rows, each an array of cell texts. The first row passes both rules; in the
    // second, "Gone" is no choice and "has blank" contains a space.
    mime->setData(table.widget.clipboardFormat(), R"([["Input","ok"],["Gone","has blank"]])");
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(mime);
    table.widget.pasteRows();
    QCOMPARE(table.source->rowCount(), 2);
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(table.source->index(0, 0)));
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(table.source->index(0, 1)));
    QCOMPARE(QRUVChoiceDelegate::validationMessage(table.source->index(1, 0)), kNotAChoice);
    QVERIFY(QRUVChoiceDelegate::isMarkedInvalid(table.source->index(1, 1)));
}

void ChoiceDelegateTest::markedCellIsDrawnRed()
{
    ChoiceTable table;
    // Keeps the row background from differing between the two rows whose pixels are compared.
    table.widget.view()->setAlternatingRowColors(false);
    table.fixed->writeCell(QStringLiteral("Input"), table.proxy, table.proxy->index(0, 0));
    // Row 1 is the blank row by now, since the write before turned row 0 into a real one.
    table.fixed->writeCell(QStringLiteral("Gone"), table.proxy, table.proxy->index(1, 0));
    table.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table.widget));

    QRUVTableView* view = table.widget.view();
    const QImage image = view->viewport()->grab().toImage();
    auto isRed = [](QColor c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; };
    const QRect valid = view->visualRect(table.proxy->index(0, 0));
    const QRect marked = view->visualRect(table.proxy->index(1, 0));
    const qreal ratio = image.devicePixelRatio();
    // The grabbed image is in device pixels while visualRect is in logical ones: at a ratio of 2,
    // the point (10, 20) is read at (20, 40).
    auto pixel = [&](QPoint p) { return image.pixelColor(p * ratio); };
    // One pixel in from the corner lies near the cell's edge, away from the text in its middle.
    QVERIFY(isRed(pixel(marked.topLeft() + QPoint(1, 1))));
    QVERIFY(!isRed(pixel(valid.topLeft() + QPoint(1, 1))));
}

QTEST_MAIN(ChoiceDelegateTest)
#include "tst_editwidgets_choicedelegate.moc"
