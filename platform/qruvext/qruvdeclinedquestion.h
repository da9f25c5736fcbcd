#pragma once

class QObject;
class QWidget;

// The memory of a pane that asked about invalid input and heard that the user goes on
// editing. One user action can end the same edit more than once (a press gives the focus
// first and is then delivered): the user answered for the whole action, so the question is
// not asked again until the action is over. Then the focus goes back to the field the user is
// to correct.
//
// The pane keeps one, with itself as the owner, and names the edit asked about by its
// pending operation.
class QRUVDeclinedQuestion
{
public:
    explicit QRUVDeclinedQuestion(QObject& owner)
        : m_owner(owner)
    { }

    // The user declined to revert `edit`. Once the events of this action are delivered the
    // memory is gone and `field`, when it is still on show, gets the focus.
    void remember(const void* edit, QWidget* field);
    // Whether the question about `edit` was declined in the action still being delivered.
    bool isFor(const void* edit) const { return edit && edit == m_edit; }
    // A new edit starts: whatever was declined was about another one.
    void forget() { m_edit = nullptr; }

private:
    QObject& m_owner;
    const void* m_edit = nullptr;
};
