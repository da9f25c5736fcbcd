#pragma once

// One undoable step of the editor. The undo stack owns every operation handed
// to it, runs preDoOperation() and doOperation() once when it receives it, and
// afterwards alternates undoOperation() and doOperation() as the user undoes
// and redoes. The slot order of the virtual functions below is fixed.
//
// A step may run while another step is running (a step that moves the focus
// can make a pane commit its own pending operation), so steps must not assume
// they are alone. Destructors must not touch panes: operations are destroyed
// whenever the stack is cleared, also while the window is being torn down.
class QRUVApplicationOperation
{
public:
    // Bit values: sets of allowed moves are tested with these bits.
    enum MoveType
    {
        MoveUp = 1,
        MoveDown = 2,
        MoveTop = 4,
        MoveBottom = 8,
    };

    virtual ~QRUVApplicationOperation() = default;

    // Runs once, before the first doOperation(); never on redo.
    virtual void preDoOperation() {}
    virtual void doOperation() = 0;
    virtual void undoOperation() = 0;

protected:
    QRUVApplicationOperation() = default;
    QRUVApplicationOperation(const QRUVApplicationOperation&) = default;
    QRUVApplicationOperation& operator=(const QRUVApplicationOperation&) = default;
};
