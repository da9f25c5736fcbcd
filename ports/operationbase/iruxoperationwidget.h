#pragma once

#include <QString>

// A dock pane that keeps a pending operation while the user edits and commits
// it when the edit ends (focus leaves the pane).
class IRuxOperationWidget
{
public:
    virtual ~IRuxOperationWidget() = default;

    // Commits the pending operation. Answers
    //   0  the operation held a change and was handed to the undo stack;
    //   1  nothing to commit (no pending operation, or no change);
    //   2  the input is invalid and the user keeps editing: the caller must
    //      swallow the event that triggered the call.
    // The caller sets `invalid` to false first; a pane sets it to true when it
    // found invalid input, whatever the user then chose, and never to false.
    virtual int endOperation(bool& invalid) = 0;

    // The validation message for what the pane shows now; empty when valid.
    virtual QString getWarningMessage() const = 0;

    // Whether endOperation would find a change now: what the pane shows differs from what its
    // pending operation started from, or a cell editor of the pane is open (its text is not
    // read before the edit ends). Only looks: it commits, trims and closes nothing, so it may be
    // asked while the user types.
    virtual bool holdsPendingChange() const = 0;

protected:
    IRuxOperationWidget() = default;
    IRuxOperationWidget(const IRuxOperationWidget&) = default;
    IRuxOperationWidget& operator=(const IRuxOperationWidget&) = default;
};
