#include "qruvapplicationoperationstack.h"

#include <algorithm>
#include <utility>

namespace {

// Destroys the operations of a list after it has been detached from the stack,
// so that a destructor never finds the stack half emptied.
void destroyDetached(std::vector<std::unique_ptr<QRUVApplicationOperation>>& list)
{
    auto detached = std::move(list);
    list.clear();
    detached.clear();
}

}  // namespace

QRUVApplicationOperationStack::QRUVApplicationOperationStack(QObject* parent)
    : QObject(parent)
{
}

QRUVApplicationOperationStack::~QRUVApplicationOperationStack()
{
    destroyDetached(m_redoList);
    destroyDetached(m_undoList);
}

void QRUVApplicationOperationStack::doOperation(std::unique_ptr<QRUVApplicationOperation> operation)
{
    if (!operation)
        return;

    ++m_pushCount;
    destroyDetached(m_redoList);
    const unsigned long clearsBefore = m_clearCount;
    // Steps pushed while this one runs go after it.
    const std::size_t position = m_undoList.size();

    operation->preDoOperation();
    operation->doOperation();

    if (m_clearCount == clearsBefore) {
        const std::size_t at = std::min(position, m_undoList.size());
        m_undoList.insert(m_undoList.begin() + static_cast<std::ptrdiff_t>(at), std::move(operation));
    }
    // A step undone by a nested call is waiting for redo too.
    destroyDetached(m_redoList);
    operation.reset();
    emit stackChanged();
}

void QRUVApplicationOperationStack::undo()
{
    emit aboutToUndoOrRedo();
    if (m_undoList.empty())
        return;

    std::unique_ptr<QRUVApplicationOperation> operation = std::move(m_undoList.back());
    m_undoList.pop_back();
    const unsigned long pushesBefore = m_pushCount;
    const unsigned long clearsBefore = m_clearCount;

    operation->undoOperation();

    // A push or a clear during the step discards every step waiting for redo,
    // this one included.
    if (m_pushCount == pushesBefore && m_clearCount == clearsBefore)
        m_redoList.push_back(std::move(operation));
    operation.reset();
    emit stackChanged();
}

void QRUVApplicationOperationStack::redo()
{
    emit aboutToUndoOrRedo();
    if (m_redoList.empty())
        return;

    std::unique_ptr<QRUVApplicationOperation> operation = std::move(m_redoList.back());
    m_redoList.pop_back();
    const unsigned long clearsBefore = m_clearCount;
    const std::size_t position = m_undoList.size();

    operation->doOperation();

    if (m_clearCount == clearsBefore) {
        const std::size_t at = std::min(position, m_undoList.size());
        m_undoList.insert(m_undoList.begin() + static_cast<std::ptrdiff_t>(at), std::move(operation));
    }
    operation.reset();
    emit stackChanged();
}

void QRUVApplicationOperationStack::clear()
{
    ++m_clearCount;
    destroyDetached(m_redoList);
    destroyDetached(m_undoList);
    emit stackChanged();
}

int QRUVApplicationOperationStack::undoCount() const
{
    return static_cast<int>(m_undoList.size());
}

int QRUVApplicationOperationStack::redoCount() const
{
    return static_cast<int>(m_redoList.size());
}
