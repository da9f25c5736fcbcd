// The RUV line edit, combo box, disclosure group and enable-when-valid link.
#include "qruvcombobox.h"
#include "qruvdisclosuregroupbox.h"
#include "qruvenablewhenvalid.h"
#include "qruvlineedit.h"
#include "uiparammodelvalidator.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace pm = ui::param::model;

namespace {

// Passes whatever QString::toInt reads as a base-10 int, so "007" is accepted although it isn't in
// shortest form, while "abc" and empty text fail. Whether empty text is refused in a test
// therefore depends on the options given to the validator, not on this function alone.
class DigitsOnly : public pm::StringValidateFunc
{
public:
    bool operator()(const QString& text, QString& message) const override
    {
        bool ok = false;
        text.toInt(&ok);
        // The reason is appended, so any text the caller already put in message is kept.
        if (!ok)
            message += QStringLiteral("Digits only.");
        return ok;
    }
};

// In the tests below, options 1 lets empty text through and 0 refuses it. The validator is
// returned without a parent; the line edit it is set on becomes its parent.
pm::SingleStringValidator* digitsValidator(int options)
{
    auto* validator = new pm::SingleStringValidator;
    validator->setFunction(new DigitsOnly);
    validator->setOptions(options);
    return validator;
}

// The buttons drawn at the sides of a line edit (its warning sign), as the user sees them.
QList<QToolButton*> shownSideButtons(const QLineEdit& edit)
{
    QList<QToolButton*> shown;
    for (QToolButton* button : edit.findChildren<QToolButton*>()) {
        // isVisibleTo asks whether the button would show if the edit did, so the answer doesn't
        // depend on the window being up. A button without any area can't be seen and is left out
        // too.
        if (button->isVisibleTo(&edit) && !button->size().isEmpty())
            shown.append(button);
    }
    return shown;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Every test builds its own widgets and
// validators, so no state passes between them and their order doesn't matter.
class TestParamWidgets : public QObject
{
    Q_OBJECT

private slots:
    void lineEditValidatesWhatIsTyped_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        // -1 is this table's own mark for "set no validator"; it is never handed to setOptions.
        QTest::newRow("no validator") << -1 << "abc" << true;
        QTest::newRow("digits") << 1 << "007" << true;
        QTest::newRow("letters") << 1 << "abc" << false;
        QTest::newRow("nothing, empty accepted") << 1 << "" << true;
        QTest::newRow("nothing, empty refused") << 0 << "" << false;
    }

    void lineEditValidatesWhatIsTyped()
    {
        QFETCH(int, options);
        QFETCH(QString, typed);
        QFETCH(bool, valid);

        QWidget window;
        auto* edit = new QRUVLineEdit(&window);
        QVERIFY(edit->isValid());
        if (options >= 0)
            edit->setRUVValidator(digitsValidator(options));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        edit->setFocus();
        // For the empty rows no key is sent, so their verdict comes from setting the validator,
        // not from an edit of the text.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(edit->isValid(), valid);
        QCOMPARE(edit->validationMessage().isEmpty(), valid);
        QCOMPARE(edit->property(QRUVLineEdit::kInvalidPropName).toBool(), !valid);
        // The sign is drawn only while the text is refused, with the message as its tip.
        const QList<QToolButton*> shown = shownSideButtons(*edit);
        QCOMPARE(shown.size(), valid ? 0 : 1);
        if (!valid)
            QCOMPARE(shown.first()->toolTip(), edit->validationMessage());
        // Made valid again, the sign goes.
        if (options >= 0 && !valid) {
            // "1" satisfies DigitsOnly, so both refused rows, "abc" and "", end up valid here.
            edit->setText(QStringLiteral("1"));
            QVERIFY(shownSideButtons(*edit).isEmpty());
        }
    }

    void lineEditOwnsItsValidator()
    {
        auto* edit = new QRUVLineEdit(QStringLiteral("12"));
        // QPointer turns null when its object is destroyed, which lets the test see the moment the
        // edit deletes a validator.
        QPointer<pm::SingleStringValidator> first = digitsValidator(0);
        edit->setRUVValidator(first);
        QCOMPARE(first->parent(), edit);
        QVERIFY(edit->isValid());

        // The spy starts after the first validator is set, so it counts the replacement alone.
        QSignalSpy replaced(edit, &QRUVLineEdit::ruvValidatorChanged);
        QPointer<pm::SingleStringValidator> second = new pm::SingleStringValidator;
        // The text is emptied while the first validator is still in place. Nothing edits it
        // afterwards, so the later verdicts can only come from the change of validator.
        edit->setText(QString());
        edit->setRUVValidator(second);
        // No event loop runs in between, so the old validator has to be deleted during the call,
        // not by a deferred delete.
        QVERIFY(first.isNull());
        QCOMPARE(replaced.count(), 1);
        QVERIFY(!edit->isValid()); // judged at once: empty text refused
        edit->setRUVValidator(nullptr);
        QVERIFY(second.isNull());
        QVERIFY(edit->isValid());
        delete edit;
    }

    void lineEditKeepsLongTextsAndDefaultText()
    {
        QRUVLineEdit edit;
        // A plain QLineEdit cuts text at 32767 characters by default; 40000 is above that, so the
        // text survives only if the limit was raised.
        const QString longText(40000, QLatin1Char('x'));
        edit.setText(longText);
        QCOMPARE(edit.text(), longText);
        edit.setDefaultText(QStringLiteral("<publisher-uid>.<package-uid>"));
        QCOMPARE(edit.placeholderText(), QStringLiteral("<publisher-uid>.<package-uid>"));
        QCOMPARE(edit.defaultText(), edit.placeholderText());
    }

    void lineEditSelectsAllOnFocus()
    {
        QWidget window;
        auto* other = new QRUVLineEdit(&window);
        auto* edit = new QRUVLineEdit(QStringLiteral("Greeter"), &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(edit);
        window.show();
        // Focus events reach a widget only in the active window, so being exposed isn't enough
        // here.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setSelectAllOnFocus(true);
        // The other edit takes the focus first, so that the next call is a real change of focus.
        other->setFocus();
        edit->setFocus(Qt::TabFocusReason);
        QCOMPARE(edit->selectedText(), QStringLiteral("Greeter"));
        // With all of "Greeter" selected, the key replaces it; without the selection the result
        // would still contain the old text.
        QTest::keyClicks(edit, QStringLiteral("X"));
        QCOMPARE(edit->text(), QStringLiteral("X"));
    }

    void comboBoxKeepsTypedTextAsTyped()
    {
        QWidget window;
        auto* combo = new QRUVComboBox(QStringLiteral("ReplacedByVersionComboBox"), &window);
        QCOMPARE(combo->objectName(), QStringLiteral("ReplacedByVersionComboBox"));
        for (int i = 1; i <= 10; ++i)
            combo->addItem(QString::number(i));
        auto* edit = new QRUVLineEdit;
        edit->setObjectName(QStringLiteral("ReplacedByVersion"));
        edit->setRUVValidator(digitsValidator(1));
        combo->setLineEdit(edit);
        QCOMPARE(combo->ruvLineEdit(), edit);
        QCOMPARE(combo->lineEdit(), edit);
        // Starts the typing from empty text, whatever the combo box put in the edit for its
        // current item.
        combo->clearEditText();
        QCOMPARE(edit->text(), QString());

        window.show();
        edit->setFocus();
        // "1" is also the start of the item "10", the case where inline completion could add to
        // what was typed.
        QTest::keyClicks(edit, QStringLiteral("1"));
        QCOMPARE(edit->text(), QStringLiteral("1")); // not completed to "10"
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(combo->count(), 10); // Enter adds no item
        // The validator set before setLineEdit must still judge the text inside the combo box; a
        // letter makes it fail.
        QTest::keyClicks(edit, QStringLiteral("x"));
        QVERIFY(!edit->isValid());
    }

    void disclosureGroupOpensAndCloses()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* group = new QRUVDisclosureGroupBox(QStringLiteral("Developer Comments"), &window);
        auto* inner = new QVBoxLayout(group);
        auto* content = new QLabel(QStringLiteral("content"), group);
        // The fixed minimum keeps the two states far apart: at least 200 high when open, under 100
        // when closed, whatever the style adds for title and frame.
        content->setMinimumHeight(200);
        inner->addWidget(content);
        layout->addWidget(group);
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(group->title(), QStringLiteral("Developer Comments"));
        QVERIFY(group->isOpen());
        const int openHeight = group->height();
        QVERIFY(openHeight >= 200);

        QSignalSpy opened(group, &QRUVDisclosureGroupBox::openChanged);
        group->disclosureButton()->click();
        QVERIFY(!group->isOpen());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toBool(), false);
        // Applies the new size at once. Otherwise the layout would wait for an event, and height()
        // would still give the open size.
        layout->activate();
        QVERIFY(group->height() < 100);
        // isHidden tells whether the widget itself was hidden, so closing the group must not leave
        // that mark on its content.
        QVERIFY(!content->isHidden()); // the content keeps its own state

        group->setIsOpen(true);
        layout->activate();
        QCOMPARE(opened.count(), 2);
        QVERIFY(group->height() >= 200);
        // Setting the state it already has emits nothing, so the count stays at 2.
        group->setIsOpen(true);
        QCOMPARE(opened.count(), 2);
    }

    void checkableDisclosureGroupToggles()
    {
        QRUVDisclosureGroupBox group(QStringLiteral("Replaced By"));
        group.setCheckable(true);
        // Unchecked before the field is added and before the spy exists, so the field joins a
        // disabled group and the spy counts only the check that follows.
        group.setChecked(false);
        auto* layout = new QVBoxLayout(&group);
        auto* field = new QRUVLineEdit;
        layout->addWidget(field);
        QSignalSpy toggled(&group, &QGroupBox::toggled);
        group.setChecked(true);
        QCOMPARE(toggled.count(), 1);
        QVERIFY(field->isEnabled());
        group.setChecked(false);
        QVERIFY(!field->isEnabled());
        // Unchecking disables the content but doesn't close the group; the two states are
        // independent.
        QVERIFY(group.isOpen());
    }

    void buttonFollowsValidator()
    {
        QPushButton ok(QStringLiteral("OK"));
        pm::ValidateFields fields;
        new QRUVEnableWhenValid(&ok, &fields);
        // With no members there is nothing to refuse, so the button starts enabled.
        QVERIFY(ok.isEnabled());
        {
            // Lives only in this inner block, so it is destroyed while fields and the button still
            // exist.
            pm::SingleStringValidator required;
            fields.add(&required);
            // The new member counts as invalid before it has validated any text, and the button
            // follows on add.
            QVERIFY(!ok.isEnabled());
            required.validate(QStringLiteral("x"));
            QVERIFY(ok.isEnabled());
            required.validate(QString());
            QVERIFY(!ok.isEnabled());
        }
        QVERIFY(ok.isEnabled()); // the refusing member went away
    }
};

// Creates the QApplication that widgets need, then runs the tests. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestParamWidgets)
#include "tst_paramforms_widgets.moc"
