/*
 * Checks the undo and redo stack by the order in which it calls and destroys its operations. Test
 * operations write each step into one string list owned by the test object, and the tests take
 * that list away between phases, so a comparison covers only what happened since the last one.
 * Hooks in the operations re-enter the stack, or throw, in the middle of a step. The tests also
 * count stackChanged signals and compare the numbers of steps waiting for undo and redo.
 */
#include "qruvapplicationoperationstack.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <functional>
#include <stdexcept>

namespace {

// Logs every call as "<step>:<name>"; optional hooks run inside the steps.
class RecordingOperation : public QRUVApplicationOperation
{
public:
    // The log is held by reference and is written to even in the destructor, so it must outlive
    // the operation and any stack that owns it.
    RecordingOperation(QString name, QStringList& log) : m_name(std::move(name)), m_log(log) {}
    // The "~" entry shows the moment at which the stack lets go of an operation, which the counts
    // alone can't show.
    ~RecordingOperation() override { m_log << QStringLiteral("~") + m_name; }

    void preDoOperation() override { m_log << QStringLiteral("pre:") + m_name; }
    void doOperation() override
    {
        m_log << QStringLiteral("do:") + m_name;
        // The hook is moved out of the member before it runs. A nested call therefore can't start
        // it again, and the function being run stays alive even if the hook makes the stack drop
        // this operation. The step is logged first, so entries from the hook come after it.
        if (onDo)
            std::exchange(onDo, nullptr)();
    }
    void undoOperation() override
    {
        m_log << QStringLiteral("undo:") + m_name;
        if (onUndo)
            std::exchange(onUndo, nullptr)();
    }

    std::function<void()> onDo;    // runs once, inside the next doOperation()
    std::function<void()> onUndo;  // runs once, inside the next undoOperation()

private:
    QString m_name;
    QStringList& m_log;
};

}  // namespace

class TestOperationStack : public QObject
{
    Q_OBJECT

private:
    QStringList log;

    // Returns the concrete type, so that a test can set hooks before it moves the operation into
    // the stack.
    std::unique_ptr<RecordingOperation> op(const QString& name)
    {
        return std::make_unique<RecordingOperation>(name, log);
    }

    // The log since the last call.
    QStringList takeLog() { return std::exchange(log, QStringList()); }

private slots:
    // Runs before each test function and removes the "~" entries that the previous test's stack
    // wrote when it went out of scope.
    void init() { log.clear(); }

    // preDoOperation() belongs to the first push only: redo calls doOperation() alone. Each push,
    // undo or redo that does something gives one signal, and one with nothing to do gives none.
    void pushUndoRedoSequence()
    {
        QRUVApplicationOperationStack stack;
        QSignalSpy changed(&stack, &QRUVApplicationOperationStack::stackChanged);
        QCOMPARE(stack.undoCount(), 0);
        QCOMPARE(stack.redoCount(), 0);

        stack.doOperation(op("A"));
        stack.doOperation(op("B"));
        QCOMPARE(takeLog(), QStringList({"pre:A", "do:A", "pre:B", "do:B"}));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(stack.undoCount(), 2);

        stack.undo();
        stack.undo();
        QCOMPARE(takeLog(), QStringList({"undo:B", "undo:A"}));
        QCOMPARE(stack.undoCount(), 0);
        QCOMPARE(stack.redoCount(), 2);
        QCOMPARE(changed.count(), 4);

        stack.undo();  // nothing left to undo: no call, no signal
        QCOMPARE(takeLog(), QStringList());
        QCOMPARE(changed.count(), 4);

        stack.redo();
        stack.redo();
        QCOMPARE(takeLog(), QStringList({"do:A", "do:B"}));  // never pre-do again
        QCOMPARE(stack.undoCount(), 2);
        QCOMPARE(stack.redoCount(), 0);
        QCOMPARE(changed.count(), 6);

        stack.redo();
        QCOMPARE(takeLog(), QStringList());
        QCOMPARE(changed.count(), 6);

        // Undo and redo again: the newest step goes first.
        stack.undo();
        stack.redo();
        QCOMPARE(takeLog(), QStringList({"undo:B", "do:B"}));
    }

    // After three pushes and two undos, B and C wait for redo. Pushing D makes them unreachable,
    // so they are destroyed, and A and D remain for undo.
    void pushDropsStepsWaitingForRedo()
    {
        QRUVApplicationOperationStack stack;
        QSignalSpy changed(&stack, &QRUVApplicationOperationStack::stackChanged);
        stack.doOperation(op("A"));
        stack.doOperation(op("B"));
        stack.doOperation(op("C"));
        stack.undo();
        stack.undo();
        takeLog();

        stack.doOperation(op("D"));
        const QStringList pushed = takeLog();
        // Only the presence of the two destructor entries is checked, so the order in which
        // dropped steps are destroyed stays open.
        QVERIFY(pushed.contains("~B"));
        QVERIFY(pushed.contains("~C"));
        // The filter looks for "do:" anywhere in an entry and so would also find "undo:". The
        // single hit proves that no other step was done or undone during the push.
        QCOMPARE(pushed.filter("do:"), QStringList({"do:D"}));
        QCOMPARE(stack.undoCount(), 2);
        QCOMPARE(stack.redoCount(), 0);
        // Three pushes, two undos and the last push make six. Dropping B and C sends no signal of
        // its own.
        QCOMPARE(changed.count(), 6);

        stack.undo();
        stack.undo();
        QCOMPARE(takeLog(), QStringList({"undo:D", "undo:A"}));
    }

    void clearDestroysEverythingAndSignals()
    {
        QRUVApplicationOperationStack stack;
        stack.doOperation(op("A"));
        stack.doOperation(op("B"));
        // Leaves A on the undo side and B on the redo side, so that clear() has to empty both.
        stack.undo();
        takeLog();
        QSignalSpy changed(&stack, &QRUVApplicationOperationStack::stackChanged);

        stack.clear();
        QStringList cleared = takeLog();
        // Sorted because the order of destruction is not part of what is checked.
        cleared.sort();
        QCOMPARE(cleared, QStringList({"~A", "~B"}));
        QCOMPARE(stack.undoCount(), 0);
        QCOMPARE(stack.redoCount(), 0);
        QCOMPARE(changed.count(), 1);

        stack.undo();
        stack.redo();
        QCOMPARE(changed.count(), 1);
    }

    // A pane pushes its unfinished edit when an undo or redo is asked for: the undo takes back
    // that edit, and the redo finds nothing left to redo.
    void pendingEditIsPushedBeforeUndoAndRedo_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("undo") << true << QStringList({"pre:typed", "do:typed", "undo:typed"});
        // A was undone and waits for redo. The pending push drops it before "typed" is done, so
        // the redo itself has no step to run.
        QTest::newRow("redo") << false << QStringList({"~A", "pre:typed", "do:typed"});
    }

    void pendingEditIsPushedBeforeUndoAndRedo()
    {
        QFETCH(bool, undo);
        QFETCH(QStringList, expected);
        QRUVApplicationOperationStack stack;
        stack.doOperation(op("A"));
        if (!undo)
            stack.undo();
        takeLog();
        bool pending = true;
        // The signal comes before the stack picks its step, and the slot runs directly inside
        // undo() or redo(). That is why the edit pushed here is the one taken back. The flag is
        // cleared before the push, so only one edit is pushed even if the signal comes again.
        connect(&stack, &QRUVApplicationOperationStack::aboutToUndoOrRedo, &stack, [&] {
            if (std::exchange(pending, false))
                stack.doOperation(op("typed"));
        });
        if (undo)
            stack.undo();
        else
            stack.redo();
        QCOMPARE(takeLog(), expected);
        QCOMPARE(stack.undoCount(), 1);
        // After the undo, A is still done and "typed" waits for redo. After the redo, "typed" is
        // done and nothing waits.
        QCOMPARE(stack.redoCount(), undo ? 1 : 0);
    }

    void nullOperationIsIgnored()
    {
        QRUVApplicationOperationStack stack;
        stack.doOperation(op("A"));
        stack.undo();
        QSignalSpy changed(&stack, &QRUVApplicationOperationStack::stackChanged);

        stack.doOperation(nullptr);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(stack.undoCount(), 0);
        QCOMPARE(stack.redoCount(), 1);  // a null push drops nothing
    }

    // The inner block ends the stack's life before the log is read. One operation is done and one
    // waits for redo, so both sides have to be released.
    void destroyingTheStackDestroysItsOperations()
    {
        {
            QRUVApplicationOperationStack stack;
            stack.doOperation(op("A"));
            stack.doOperation(op("B"));
            stack.undo();
        }
        QStringList destroyed = takeLog().filter("~");
        destroyed.sort();
        QCOMPARE(destroyed, QStringList({"~A", "~B"}));
    }

    // A step that moves the focus makes a pane push its pending edit while the
    // step runs: the nested push becomes the newest step and drops redo, the
    // step being undone included.
    void nestedPushDuringUndo()
    {
        QRUVApplicationOperationStack stack;
        QSignalSpy changed(&stack, &QRUVApplicationOperationStack::stackChanged);
        stack.doOperation(op("A"));
        auto b = op("B");
        b->onUndo = [&] { stack.doOperation(op("N")); };
        stack.doOperation(std::move(b));
        takeLog();

        stack.undo();
        // B is dropped by the nested push but destroyed last: the stack keeps it alive until its
        // undoOperation() has returned. Destroying it earlier would pull the object away from
        // under its own running method.
        QCOMPARE(takeLog(), QStringList({"undo:B", "pre:N", "do:N", "~B"}));
        QCOMPARE(stack.undoCount(), 2);
        QCOMPARE(stack.redoCount(), 0);
        QCOMPARE(changed.count(), 4);  // two pushes, the nested push, the undo

        stack.undo();
        stack.undo();
        QCOMPARE(takeLog(), QStringList({"undo:N", "undo:A"}));
    }

    void nestedPushDuringRedoAndPush()
    {
        QRUVApplicationOperationStack stack;
        auto a = op("A");
        // This pointer stays usable after the move because the stack owns A until the end of the
        // test; A itself is never dropped.
        RecordingOperation* aStep = a.get();
        // A takes its place on the stack below P although P is pushed while A is still being done.
        // The undos then run P first and A second.
        a->onDo = [&] { stack.doOperation(op("P")); };  // while it is pushed
        stack.doOperation(std::move(a));
        QCOMPARE(stack.undoCount(), 2);
        stack.undo();
        stack.undo();
        QCOMPARE(takeLog(), QStringList({"pre:A", "do:A", "pre:P", "do:P", "undo:P", "undo:A"}));

        // The hook was used up by the first push, so this redo only repeats A and leaves P
        // waiting.
        stack.redo();  // A again; P still waits for redo
        QCOMPARE(stack.redoCount(), 1);
        aStep->onDo = nullptr;
        stack.undo();
        takeLog();
        aStep->onDo = [&] { stack.doOperation(op("N")); };  // while it is redone
        stack.redo();
        // The nested push drops P, which was waiting, but not A: a step being redone counts as
        // done and stays below N. A step being undone would be dropped, as B is in the test
        // before.
        QCOMPARE(takeLog(), QStringList({"do:A", "~P", "pre:N", "do:N"}));
        QCOMPARE(stack.undoCount(), 2);
        QCOMPARE(stack.redoCount(), 0);

        stack.undo();
        stack.undo();
        QCOMPARE(takeLog(), QStringList({"undo:N", "undo:A"}));
    }

    // The running step must not come back to the redo side of a stack that was cleared meanwhile.
    // "~B" after "~A" shows that B outlives its own undoOperation() and is then released.
    void clearDuringAStepDropsTheStep()
    {
        QRUVApplicationOperationStack stack;
        stack.doOperation(op("A"));
        auto b = op("B");
        b->onUndo = [&] { stack.clear(); };
        stack.doOperation(std::move(b));
        takeLog();

        stack.undo();
        QCOMPARE(takeLog(), QStringList({"undo:B", "~A", "~B"}));
        QCOMPARE(stack.undoCount(), 0);
        QCOMPARE(stack.redoCount(), 0);
    }

    // A step that throws halfway can be neither undone nor redone reliably, so it leaves both
    // sides and is destroyed, while the exception reaches the caller. A, below it, can still be
    // undone.
    void throwingStepLeavesTheStackConsistent()
    {
        QRUVApplicationOperationStack stack;
        stack.doOperation(op("A"));
        auto b = op("B");
        b->onUndo = [] { throw std::runtime_error("broken step"); };
        stack.doOperation(std::move(b));
        takeLog();

        bool thrown = false;
        try {
            stack.undo();
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        QVERIFY(thrown);
        QCOMPARE(takeLog(), QStringList({"undo:B", "~B"}));
        QCOMPARE(stack.undoCount(), 1);
        QCOMPARE(stack.redoCount(), 0);
        stack.undo();
        QCOMPARE(takeLog(), QStringList({"undo:A"}));
    }
};

// The stack needs no window or display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestOperationStack)
#include "tst_operationstack.moc"
