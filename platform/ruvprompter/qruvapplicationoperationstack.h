#pragma once

#include "qruvapplicationoperation.h"

#include <QObject>

#include <memory>
#include <vector>

// The editor's undo stack: an undo list and a redo list of operations, newest
// last. Every operation handed over is one undo step; there are no texts, no
// limits and no merging.
//
// The stack is re-entrant: an operation's step may push another operation (a
// step that moves the focus makes a pane commit its pending edit), undo, redo
// or even clear. A step is taken out of its list while it runs, so a nested
// call always sees consistent lists, and a nested push is recorded as the
// newest step. A step that was being undone when a nested push happened is
// discarded like every other step waiting for redo. A step that throws is
// destroyed and the exception passes on; the lists stay consistent.
class QRUVApplicationOperationStack : public QObject
{
    Q_OBJECT

public:
    explicit QRUVApplicationOperationStack(QObject* parent = nullptr);
    ~QRUVApplicationOperationStack() override;

    // Takes sole ownership, runs preDoOperation() then doOperation() once,
    // records the operation as the newest undo step, destroys every step
    // waiting for redo and emits stackChanged(). A null operation is ignored.
    void doOperation(std::unique_ptr<QRUVApplicationOperation> operation);

    // Emits aboutToUndoOrRedo(), then undoes the newest undo step and keeps it
    // for redo; nothing more (and no stackChanged()) when there is none.
    void undo();

    // Emits aboutToUndoOrRedo(), then runs doOperation() (never
    // preDoOperation()) of the step undone last and records it for undo again;
    // nothing more (and no stackChanged()) when there is none.
    void redo();

    // Destroys every step of both lists and emits stackChanged().
    void clear();

    int undoCount() const;
    int redoCount() const;

signals:
    void stackChanged();
    // Before an undo or a redo, whatever asked for it (a menu, a toolbar button
    // that takes no focus, a shortcut): a pane holding an edit the user has not
    // finished pushes it now, so that the undo takes back that edit and a redo
    // finds it recorded (the push discards what waited for redo).
    void aboutToUndoOrRedo();

private:
    using OperationList = std::vector<std::unique_ptr<QRUVApplicationOperation>>;

    OperationList m_undoList;
    OperationList m_redoList;
    // Counted up by every push and every clear; a step compares them before and
    // after it runs to learn what nested calls did meanwhile.
    unsigned long m_pushCount = 0;
    unsigned long m_clearCount = 0;
};
