/*
 * Both directions hand a complete stored snapshot to the builder's restoreState, so neither
 * replays the single edit; the snapshots are moved in at construction and stay unchanged for as
 * long as the step lives.
 */
#include "qruvbuilderoperations.h"

#include "qruvguibuildercontroller.h"

#include <utility>

QRUVBuilderFormOperation::QRUVBuilderFormOperation(QRUVGuiBuilderController& builder,
                                                   QRUVBuilderState before,
                                                   QRUVBuilderState after)
    : m_builder(&builder)
    , m_before(std::move(before))
    , m_after(std::move(after))
{
}

QRUVBuilderFormOperation::~QRUVBuilderFormOperation() = default;

void QRUVBuilderFormOperation::doOperation()
{
    if (m_builder)
        m_builder->restoreState(m_after);
}

void QRUVBuilderFormOperation::undoOperation()
{
    if (m_builder)
        m_builder->restoreState(m_before);
}
