/*
 * Tests the rows of the port list by driving them with simulated mouse, keyboard and hover events
 * and comparing the selection as a short text, one letter per row. Most tests build a window
 * through showFixture or showLongList, which set the two members that row() and the other helpers
 * use, so one of them has to run first. Painting is checked in two ways: by rendering a single
 * widget, and by reading the window back from the screen to find areas that were not repainted.
 * cleanup() drops the window and restores the theme after each run.
 */
#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

#include "portfixtures.h"
#include "porttestwindow.h"
#include "qruvselectionframe.h"
#include "qruvthemesettings.h"
#include "ruxportbanners.h"
#include "ruxportmgrwidget.h"

using namespace portfixtures;

namespace {

const QString kTestTheme = QStringLiteral("PortTest"); // dark, no hover colour

// A pixel as text, to compare colours whatever their spec.
QString pixel(QWidget& widget, int x, int y)
{
    // grab() renders the widget by itself, so it does not have to be on screen. The name includes
    // the alpha value, so colours that differ only in transparency are told apart.
    return widget.grab().toImage().pixelColor(x, y).name(QColor::HexArgb);
}

// Notes whether a row was already the primary row when it took the focus.
class FocusProbe : public QObject
{
public:
    explicit FocusProbe(QRUVSelectionFrame& row)
        : m_row(row)
    {
        // An event filter sees an event before the row handles it. A row that became primary only
        // in its own focus handling would thus be recorded as not primary.
        row.installEventFilter(this);
    }
    bool focused = false;
    bool primaryWhenFocused = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            focused = true;
            primaryWhenFocused = m_row.isSelectedPrimary();
        }
        // The event is passed on, so the row takes the focus just as it would without the probe.
        return false;
    }

private:
    QRUVSelectionFrame& m_row;
};

} // namespace

// The rows of the port list: the mouse and keyboard rules of the selection, hover, how a row
// is drawn, and the banners' eliding and slicing.
class TestPortRows : public QObject
{
    Q_OBJECT

private:
    // The window owns the panel that m_panel points to. Both are set together by showFixture or
    // showLongList, and the pointer is valid only as long as this window lives.
    std::unique_ptr<PortTestWindow> m_window;
    RuxPortMgrWidget* m_panel = nullptr;

    // Rows: header, A, B, C, O.
    void showFixture()
    {
        m_window = showInWindow(transformerWith({"A", "B", "C"}, {"O"}));
        QVERIFY(m_window);
        m_panel = m_window->portManager();
    }
    // Positions count the header as row 0, so the first port is row 1. The rows are looked up on
    // each call, which matters once a version is shown anew and the old rows are gone.
    QRUVSelectionFrame* row(int position) const { return rows(*m_panel).at(position); }

    // Inputs In0 ... and the output O: a list longer than its view.
    static ui::xform::def::Transformer longList(int inputCount)
    {
        // The list has two rows more than inputs, for the header and the output: longList(60)
        // gives 62 rows.
        QStringList inputs;
        for (int i = 0; i < inputCount; ++i)
            inputs.append(QStringLiteral("In%1").arg(i));
        return transformerWith(inputs, { QStringLiteral("O") });
    }
    // Shows such a list, until it can scroll.
    void showLongList(const ui::xform::def::Transformer& shown)
    {
        m_window = showInWindow(shown);
        QVERIFY(m_window);
        m_panel = m_window->portManager();
        // The scroll range is known only after the layout has run, so this waits for it. A failed
        // check leaves only this helper, which is why the callers ask currentTestFailed() before
        // they go on.
        QTRY_VERIFY(m_panel->verticalScrollBar()->maximum() > 0);
    }
    // What the window shows of `part` on screen.
    QImage onScreen(const QWidget& part) const
    {
        const QRect onWindow(part.mapTo(m_window.get(), QPoint(0, 0)), part.size());
        // This reads the pixels the window has on screen. Rendering the widget with grab() would
        // paint it afresh and so hide a missing repaint.
        return m_window->screen()->grabWindow(m_window->winId()).toImage().copy(onWindow);
    }
    // Scrolls the list to its end, once laid out; whether its last row is then wholly in view.
    bool scrollToTheLastRow()
    {
        QScrollBar* scroll = m_panel->verticalScrollBar();
        const QRUVSelectionFrame* last = rows(*m_panel).constLast();
        // The scroll range can still change while the layout settles, so each round goes to the
        // current maximum, delivers the posted events and checks again. The result is false if the
        // row is not wholly in view before the wait runs out.
        return QTest::qWaitFor([&] {
            scroll->setValue(scroll->maximum());
            QCoreApplication::sendPostedEvents();
            const QRect inView(last->mapTo(m_panel->viewport(), QPoint(0, 0)), last->size());
            return m_panel->viewport()->rect().contains(inView);
        });
    }

private slots:
    // Runs after each test and after each data row. The theme belongs to a single shared instance,
    // so without the reset a test with the dark theme would colour the ones after it.
    void cleanup()
    {
        m_window.reset();
        QRUVThemeSettings::instance()->setThemeName(QStringLiteral("Default"));
    }

    void mouseRules_data()
    {
        // One character per row: P is the primary row, s a secondary one and a dash an unselected
        // one.
        QTest::addColumn<QString>("before"); // header, A, B, C, O
        QTest::addColumn<int>("clicked");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("afterPress");
        QTest::addColumn<QString>("afterRelease");

        const Qt::MouseButton left = Qt::LeftButton;
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        QTest::newRow("plain on an unselected row") << "-----" << 1 << left << none << "-P---" << "-P---";
        QTest::newRow("plain on another row") << "-P---" << 2 << left << none << "--P--" << "--P--";
        QTest::newRow("plain on the header") << "---P-" << 0 << left << none << "P----" << "P----";
        QTest::newRow("ctrl adds a secondary row") << "-P---" << 3 << left << ctrl << "-P-s-" << "-P-s-";
        QTest::newRow("ctrl on the only selected row: at once") << "-P---" << 1 << left << ctrl << "-----" << "-----";
        // With several rows selected, the press changes nothing and the release takes the clicked
        // row out: -P-s- stays as it is while the button is down and then becomes -P---. A lone
        // selected row, as in the row above, goes on the press.
        QTest::newRow("ctrl on one of two: on release") << "-P-s-" << 3 << left << ctrl << "-P-s-" << "-P---";
        QTest::newRow("ctrl on the primary of two: on release, primacy passes")
            << "-P-s-" << 1 << left << ctrl << "-P-s-" << "---P-";
        // A secondary row without a primary one is set up directly here. Ctrl then has nothing to
        // add to, so the click selects its row alone.
        QTest::newRow("ctrl without a primary row: as plain") << "--s--" << 3 << left << ctrl << "---P-" << "---P-";
        QTest::newRow("shift with a primary row: nothing") << "-P---" << 3 << left << shift << "-P---" << "-P---";
        QTest::newRow("shift without a primary row: as plain") << "-----" << 3 << left << shift << "---P-" << "---P-";
        // A plain click on a selected row keeps the whole group during the press, and only the
        // release reduces it to that row. An unselected row, as in the case of row 4 below,
        // replaces the group at once.
        QTest::newRow("plain on one of several: on release") << "-Pss-" << 3 << left << none << "-Pss-" << "---P-";
        QTest::newRow("plain on the primary of several: on release")
            << "-Pss-" << 1 << left << none << "-Pss-" << "-P---";
        QTest::newRow("plain on an unselected row among several") << "-Ps--" << 4 << left << none << "----P" << "----P";
        QTest::newRow("right button selects") << "-----" << 2 << Qt::RightButton << none << "--P--" << "--P--";
        QTest::newRow("right button on one of several: no release rule")
            << "-Ps--" << 2 << Qt::RightButton << none << "-Ps--" << "-Ps--";
    }

    void mouseRules()
    {
        QFETCH(QString, before);
        QFETCH(int, clicked);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, afterPress);
        QFETCH(QString, afterRelease);
        showFixture();
        setSelectionState(*m_panel, before);
        // Makes sure the starting state was really reached, since a wrong one could make the later
        // comparisons misleading.
        QCOMPARE(selectionState(*m_panel), before);

        // Press and release are sent separately, as a single click would not show which of the two
        // changed the selection.
        QTest::mousePress(row(clicked), button, modifiers);
        QCOMPARE(selectionState(*m_panel), afterPress);
        QTest::mouseRelease(row(clicked), button, modifiers);
        QCOMPARE(selectionState(*m_panel), afterRelease);
        // Whatever is primary is what the configuration dock shows.
        const bool portPage = m_panel->selectedPort().isNull() == false;
        if (afterRelease.contains(QLatin1Char('P')))
            QCOMPARE(m_window->getActiveConfigurationPane(), portPage ? 1 : 0);
    }

    // The focus change lets the window end other panes' edits, whose steps may ask the panel
    // what is selected: the row is selected by then.
    void aRowIsPrimaryBeforeItTakesTheFocus()
    {
        showFixture();
        // Rows receive focus events only in an active window, so the test waits for that before it
        // installs the probe.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        FocusProbe probe(*row(2));
        row(2)->select(true);
        QVERIFY(probe.focused);
        QVERIFY(probe.primaryWhenFocused);
        QVERIFY(row(2)->hasFocus());

        // A new row too, though the layout has not shown it yet.
        m_panel->addPort(std::make_unique<ui::xform::def::InputPort>(inputPort(QStringLiteral("New"))),
                         PortIdentifier(), true);
        QVERIFY(m_panel->getFrame(inId("New"))->hasFocus());
    }

    void ctrlClickEmitsASecondarySelection()
    {
        showFixture();
        setSelectionState(*m_panel, QStringLiteral("-P---"));
        // Only the clicked row is watched. Its selected signal must come once, with true as the
        // second argument for a secondary selection, and row 1 must remain primary.
        QSignalSpy selected(row(3), &QRUVSelectionFrame::selected);
        QTest::mouseClick(row(3), Qt::LeftButton, Qt::ControlModifier);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().at(1).toBool(), true);
        QVERIFY(row(1)->isSelectedPrimary());
    }

    void pressOnTheLonePrimaryOnlyRaisesTheDock()
    {
        showFixture();
        setSelectionState(*m_panel, QStringLiteral("--P--"));
        // The spies are created and the log is cleared after the starting selection is set, so
        // they record only what the click causes.
        QSignalSpy selection(m_panel, &RuxPortMgrWidget::selectionChanged);
        QSignalSpy primary(m_panel, &RuxPortMgrWidget::primarySelectionChanged);
        m_window->raiseLog.clear();
        QTest::mouseClick(row(2), Qt::LeftButton);
        QCOMPARE(m_window->raiseLog, QStringList{QStringLiteral("Configuration")});
        QCOMPARE(selection.count(), 0);
        QCOMPARE(primary.count(), 0);
    }

    void theGripCursorIsForTheLeftButton()
    {
        showFixture();
        QTest::mousePress(row(1), Qt::LeftButton);
        // The attribute tells whether the row has a cursor of its own. The shape alone would not
        // do, because a widget without one reports the cursor it inherits.
        QVERIFY(row(1)->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(row(1)->cursor().shape(), Qt::SizeAllCursor);
        QTest::mouseRelease(row(1), Qt::LeftButton);
        QVERIFY(!row(1)->testAttribute(Qt::WA_SetCursor));

        QTest::mousePress(row(2), Qt::RightButton);
        QVERIFY(!row(2)->testAttribute(Qt::WA_SetCursor));
        QTest::mouseRelease(row(2), Qt::RightButton);
    }

    void deselectingThePrimaryRow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("panesHidden");

        // The primary row A is taken out of three. B, the first of those left, becomes primary and
        // C stays secondary, so the panes still have a port to show.
        QTest::newRow("of three: the first remaining row is primary") << "-Pss-" << "--Ps-" << false;
        QTest::newRow("of one: the port panes hide") << "-P---" << "-----" << true;
    }

    void deselectingThePrimaryRow()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, panesHidden);
        showFixture();
        setSelectionState(*m_panel, before);
        // isHidden() asks about the stack itself and does not depend on whether its parents are
        // visible.
        QVERIFY(!m_panel->paneStack()->isHidden());
        QSignalSpy selection(m_panel, &RuxPortMgrWidget::selectionChanged);

        row(1)->deselect();
        QCOMPARE(selectionState(*m_panel), after);
        QCOMPARE(m_panel->paneStack()->isHidden(), panesHidden);
        QVERIFY(selection.count() >= 1);
    }

    // Every row of a list longer than its view selected, then a plain click on one: that row
    // alone stays selected, what listens to the selection sees it so, and the rows that were
    // out of view look unselected once scrolled to.
    void plainClickOnOneOfAllSelectedRowsLeavesItAlone()
    {
        showLongList(longList(60));
        if (QTest::currentTestFailed())
            return;
        QRUVSelectionFrame* last = rows(*m_panel).constLast();
        // How the last row looks on screen scrolled to, the list scrolled back afterwards.
        const auto lastOnScreen = [&] {
            const QImage shown = scrollToTheLastRow() ? onScreen(*last) : QImage();
            m_panel->verticalScrollBar()->setValue(0);
            QCoreApplication::sendPostedEvents();
            return shown;
        };
        // Both pictures are taken before anything is selected. They serve as the model of an
        // unselected row, one in view and one that has to be scrolled to.
        const QImage lastUnselected = lastOnScreen();
        const QImage neighbourUnselected = onScreen(*row(3));

        const qsizetype count = rows(*m_panel).size();
        // Every row but the header is selected. With 62 rows that is one P and 60 s, so 61 rows
        // count as selected.
        setSelectionState(*m_panel, QStringLiteral("-P") + QString(count - 2, QLatin1Char('s')));
        QCOMPARE(m_panel->selectedRowCount(), count - 1);
        QCOMPARE(selectionState(*m_panel).count(QLatin1Char('s')), count - 2);
        // Keeps the state as it was at the last selectionChanged. If the signal came before the
        // other rows were deselected, this text would still contain their letters.
        QString seenLast;
        connect(m_panel, &RuxPortMgrWidget::selectionChanged, this,
                [&] { seenLast = selectionState(*m_panel); });

        QTest::mouseClick(row(2), Qt::LeftButton);
        const QString alone = QStringLiteral("--P") + QString(count - 3, QLatin1Char('-'));
        QCOMPARE(selectionState(*m_panel), alone);
        QCOMPARE(seenLast, alone);
        QCOMPARE(m_panel->selectedRowCount(), 1);
        QVERIFY(m_panel->canCopySelected());
        // The remaining row is the second of 60 inputs, so it has a neighbour on both sides and
        // can move either way.
        QVERIFY(m_panel->canMove(true));
        QVERIFY(m_panel->canMove(false));
        QCOMPARE(onScreen(*row(3)), neighbourUnselected);
        // The last row was out of view when it lost its selection. Scrolling to it must not bring
        // up the old look.
        QCOMPARE(lastOnScreen(), lastUnselected);
    }

    // The rows a version shows are painted as they are, those below the list's view once
    // scrolled to: what is on screen is what a repaint of the whole window gives.
    void rowsShownOutOfViewArePaintedWhenScrolledTo()
    {
        showLongList(longList(80));
        if (QTest::currentTestFailed())
            return;
        // The test means something only if the last row starts out of view, so that is checked
        // first.
        QVERIFY(!m_panel->isInView(*rows(*m_panel).constLast()));
        QCoreApplication::sendPostedEvents();
        const QImage shown = onScreen(*m_panel);
        // repaint() paints the whole window at once. If the picture taken before it is the same,
        // no part of the list was out of date.
        m_window->repaint();
        QCOMPARE(shown, onScreen(*m_panel));

        QVERIFY(scrollToTheLastRow());
        const QImage scrolledTo = onScreen(*m_panel);
        m_window->repaint();
        QCOMPARE(scrolledTo, onScreen(*m_panel));
    }

    // A version shown anew under a still mouse: the row that comes under it is hovered, the
    // others not, and a focus outside the rows stays where it was.
    void aVersionShownUnderTheMouseHoversTheRowThere()
    {
        // The same version is kept to be shown a second time, so the rows come back in the same
        // places under the mouse.
        const ui::xform::def::Transformer shown = longList(40);
        showLongList(shown);
        if (QTest::currentTestFailed())
            return;
        const QPoint overThird = row(3)->mapTo(m_window.get(), row(3)->rect().center());
        QTest::mouseMove(m_window.get(), overThird);
        QTRY_VERIFY(row(3)->underMouse());
        // The pointer becomes null if the focused widget is deleted, for instance a row that is
        // replaced. The focus is compared at the end only if that widget still exists.
        const QPointer<QWidget> focused = QApplication::focusWidget();

        m_window->showVersion(shown, 1);
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY(row(3)->underMouse());
        // HighlightedText is the role of a hovered row that is not selected, as hoverColour
        // checks. This shows that the new row also draws its hover and does not merely report the
        // mouse.
        QCOMPARE(row(3)->foregroundRole(), QPalette::HighlightedText);
        const QList<QRUVSelectionFrame*> all = rows(*m_panel);
        for (QRUVSelectionFrame* other : all) {
            if (other != row(3))
                QVERIFY2(!other->underMouse(), qPrintable(other->portName()));
        }
        // The rows that had it are gone.
        if (focused)
            QCOMPARE(QApplication::focusWidget(), focused.data());
    }

    void keyboard_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("after");

        // The columns give the selection before, the row with the focus, the key with its
        // modifiers and the selection after. Some rows put the focus on a row other than the
        // primary one.
        QTest::newRow("down selects the row below") << "-P---" << 1 << int(Qt::Key_Down) << Qt::KeyboardModifiers() << "--P--";
        QTest::newRow("up from the first port: the header") << "-P---" << 1 << int(Qt::Key_Up) << Qt::KeyboardModifiers() << "P----";
        QTest::newRow("down on the last row: nothing") << "----P" << 4 << int(Qt::Key_Down) << Qt::KeyboardModifiers() << "----P";
        QTest::newRow("space selects the row alone") << "-P-s-" << 2 << int(Qt::Key_Space) << Qt::KeyboardModifiers() << "--P--";
        QTest::newRow("ctrl+space adds a row") << "-P---" << 3 << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ControlModifier) << "-P-s-";
        QTest::newRow("ctrl+space takes it out") << "-P-s-" << 3 << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ControlModifier) << "-P---";
    }

    void keyboard()
    {
        QFETCH(QString, before);
        QFETCH(int, focused);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, after);
        showFixture();
        setSelectionState(*m_panel, before);
        // The focus is moved without changing the selection, so the outcome is due to the key
        // alone. With -P---, for example, row 3 can have the focus while row 1 stays primary.
        row(focused)->setFocus();
        QTest::keyClick(row(focused), Qt::Key(key), modifiers);
        QCOMPARE(selectionState(*m_panel), after);
    }

    void tabWalksTheRowsInOrder()
    {
        showFixture();
        // With an empty identifier as the target, C goes to the top of the ports. The order of the
        // rows now differs from the order they were created in, and Tab has to follow the new one.
        m_panel->movePort(inId("C"), PortIdentifier());
        // Rows now: header, C, A, B, O.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(nextRowForTab(row(i)), row(i + 1));
    }

    void propertiesDescribeTheRow()
    {
        showFixture();
        setSelectionState(*m_panel, QStringLiteral("-P--s"));
        // The header is marked by index -1 and an empty port name, although it is at position 0 in
        // the list.
        QCOMPARE(row(0)->property("index").toInt(), -1);
        QCOMPARE(row(0)->property("portName").toString(), QString());
        QCOMPARE(row(2)->property("index").toInt(), 2);
        QCOMPARE(row(2)->property("portName").toString(), QStringLiteral("B"));
        QCOMPARE(row(4)->property("displayedText").toString(), QStringLiteral("O"));
        QCOMPARE(row(4)->property("isInput").toBool(), false);
        QCOMPARE(row(1)->property("isInput").toBool(), true);
        // The selected property is true for the primary row only. A secondary row reports false
        // there and true for secondarySelection.
        QCOMPARE(row(1)->property("selected").toBool(), true);
        QCOMPARE(row(4)->property("secondarySelection").toBool(), true);
        QCOMPARE(row(4)->property("selected").toBool(), false);
    }

    void hoverColour_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("fromTheme");

        QTest::newRow("the theme's colour") << QStringLiteral("Default") << true;
        QTest::newRow("no colour: the highlight at alpha 50") << kTestTheme << false;
    }

    void hoverColour()
    {
        QFETCH(QString, theme);
        QFETCH(bool, fromTheme);
        QRUVThemeSettings::instance()->setThemeName(theme);
        RuxPortMgrWidget panel;
        QWidget host;
        auto* frame = new QRUVSelectionFrame(host, *new QWidget, panel, nullptr);

        // The Default theme supplies this hover colour itself. Without one, the row uses its own
        // highlight colour and lowers the alpha to 50.
        QColor expected(33, 150, 243, 48);
        if (!fromTheme) {
            expected = frame->palette().color(QPalette::Highlight);
            expected.setAlpha(50);
        }
        QCOMPARE(frame->palette().color(QPalette::HighlightedText), expected);
        // The hover colour is kept in the palette's HighlightedText entry. It is set for the
        // inactive group too, so hovering looks the same in a window without focus.
        QCOMPARE(frame->palette().color(QPalette::Inactive, QPalette::HighlightedText), expected);

        // Hover events are sent straight to the frame, so the test does not depend on where the
        // mouse is or on the frame being shown.
        QEvent enter(QEvent::HoverEnter);
        QApplication::sendEvent(frame, &enter);
        QCOMPARE(frame->foregroundRole(), QPalette::HighlightedText);
        QEvent leave(QEvent::HoverLeave);
        QApplication::sendEvent(frame, &leave);
        QCOMPARE(frame->foregroundRole(), QPalette::WindowText);
        // For a selected row the selection colour wins over the hover colour: the same event now
        // leads to Highlight.
        frame->select(false);
        QApplication::sendEvent(frame, &enter);
        QCOMPARE(frame->foregroundRole(), QPalette::Highlight);
    }

    void border_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("inWindow");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("expected"); // 0 window darker, 1 disabled text, 2 highlight

        QTest::newRow("light, unselected") << QStringLiteral("Default") << true << false << 0;
        QTest::newRow("dark, unselected") << kTestTheme << true << false << 1;
        QTest::newRow("selected, active page") << QStringLiteral("Default") << true << true << 2;
        // A selected row outside a window counts as inactive and gets the border of an unselected
        // one, darker than the window in a light theme and the disabled text colour in a dark one.
        QTest::newRow("selected, no window: inactive") << QStringLiteral("Default") << false << true << 0;
        QTest::newRow("selected, dark, no window: inactive") << kTestTheme << false << true << 1;
    }

    void border()
    {
        QFETCH(QString, theme);
        QFETCH(bool, inWindow);
        QFETCH(bool, selected);
        QFETCH(int, expected);
        QRUVThemeSettings::instance()->setThemeName(theme);
        if (inWindow)
            showFixture();
        std::unique_ptr<RuxPortMgrWidget> alone;
        if (!inWindow) {
            alone = std::make_unique<RuxPortMgrWidget>();
            // The panel is given a transformer but no window, so its rows exist without belonging
            // to an active page.
            alone->setTransformer(transformerWith({"A"}, {}), 1);
        }
        RuxPortMgrWidget& panel = inWindow ? *m_panel : *alone;
        QRUVSelectionFrame* frame = rows(panel).at(1);
        if (selected)
            frame->select(true);
        frame->clearFocus();
        // No shown window lays this row out, so it is given a size that contains the pixels read
        // below.
        if (!inWindow)
            frame->resize(200, 30);

        // The order matches the numbers in the expected column: 0, 1 and 2 pick the entry
        // directly.
        const QColor colours[] = {
            frame->palette().color(QPalette::Window).darker(120),
            QApplication::palette().color(QPalette::Disabled, QPalette::WindowText),
            frame->palette().color(QPalette::Active, QPalette::Highlight),
        };
        const QString colour = colours[expected].name(QColor::HexArgb);
        // The middle of the top edge stands for the border. The strip on the left is read at half
        // height and must have the same colour.
        QCOMPARE(pixel(*frame, frame->width() / 2, 0), colour);
        QCOMPARE(pixel(*frame, 4, frame->height() / 2), colour); // the strip
    }

    void theGripSitsInTheMiddle()
    {
        RuxPortMgrWidget panel;
        QWidget host;
        auto* frame = new QRUVSelectionFrame(host, *new QWidget, panel, nullptr);
        frame->resize(200, 24);
        const QImage image = frame->grab().toImage();
        const QColor dot = frame->palette().color(QPalette::Window);
        // At a height of 24 the dots lie at y 8, 10, 12 and 14, in the columns x 3 and x 5. The
        // loop starts two pixels above the first and ends two below the last, so an extra dot is
        // noticed, and column 4 between them must stay free.
        for (int y = 6; y <= 16; ++y) {
            const bool onDot = y >= 8 && y <= 14 && y % 2 == 0;
            QCOMPARE(image.pixelColor(3, y) == dot, onDot);
            QCOMPARE(image.pixelColor(5, y) == dot, onDot);
            QVERIFY(image.pixelColor(4, y) != dot);
        }
    }

    void theBannerElidesToItsWidth()
    {
        RuxPortMgrWidget panel;
        const ui::xform::def::OutputPort port =
            outputPort(QStringLiteral("A_port_whose_name_is_far_too_long_for_the_list"));
        RuxPortConfigurationPort banner(nullptr, panel, false, port);
        // A minimum width above 200 would keep the banner from taking the width that the expected
        // text is based on.
        banner.setMinimumWidth(0);
        banner.resize(200, banner.height());
        banner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&banner));
        QCOMPARE(banner.width(), 200);
        const QString full = port.getDisplayText();
        QCOMPARE(banner.getText(), full);
        // The text has 52 pixels less than the banner: 148 at a width of 200, and 348 at 400
        // further down.
        const QString elided = QFontMetricsF(banner.font()).elidedText(full, Qt::ElideRight, 148);
        QCOMPARE(banner.shownText(), elided);
        // Makes sure the text really was cut. With a name that fits, the other comparisons would
        // pass without any eliding.
        QVERIFY(banner.shownText() != full);
        // The same text again (a rename undone to where it was) stays elided.
        banner.setText(full);
        QCOMPARE(banner.shownText(), elided);

        // A short text is shown whole, and going back to the long one must elide it again and not
        // reuse the short result.
        banner.setText(QStringLiteral("Short"));
        QCOMPARE(banner.shownText(), QStringLiteral("Short"));
        banner.setText(full);
        QCOMPARE(banner.shownText(), elided);
        // Wider, it shows more.
        banner.resize(400, banner.height());
        QCOMPARE(banner.shownText(), QFontMetricsF(banner.font()).elidedText(full, Qt::ElideRight, 348));
    }

    void aPixmapIsCutIntoThree()
    {
        QRectF rect(0, 0, 40, 10);
        QRectF left;
        QRectF right;
        // The rectangle is passed in whole and comes back as the middle part. From a width of 40,
        // the ends take 10 each and the middle runs from 8 to 32, so it overlaps each end by 2.
        RuxBannerBase::splitBannerRect(rect, left, right);
        QCOMPARE(left, QRectF(0, 0, 10, 10));
        QCOMPARE(rect, QRectF(8, 0, 24, 10));
        QCOMPARE(right, QRectF(30, 0, 10, 10));
    }
};

QTEST_MAIN(TestPortRows)
#include "tst_portrows.moc"
