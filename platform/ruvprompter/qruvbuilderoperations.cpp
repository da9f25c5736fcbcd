/*
 * Reduces an edit to what differs between two builder states and later hands the matching half to
 * the builder's restoreState. Doing and undoing pass the stored halves on without moving from
 * them, so a step can be redone.
 */
#include "qruvbuilderoperations.h"

#include "qruvguibuildercontroller.h"

#include <utility>

QRUVBuilderFormOperation::QRUVBuilderFormOperation(QRUVGuiBuilderController& builder,
                                                   QRUVBuilderState before,
                                                   QRUVBuilderState after)
    : m_builder(&builder)
{
    m_before.selection = std::move(before.selection);
    m_after.selection = std::move(after.selection);
    auto& earlier = before.form.parameters;
    auto& later = after.form.parameters;
    // Indexes pair up only between lists of equal length, and the pairs carry no title, so a
    // change of either keeps both whole forms.
    if (earlier.size() != later.size() || !(before.form.title == after.form.title)) {
        m_before.form = std::move(before.form);
        m_after.form = std::move(after.form);
        return;
    }
    for (std::size_t index = 0; index < earlier.size(); ++index) {
        // Compare before the moves below consume both sides. If the first two of three parameters
        // swap places, 0 and 1 are stored and 2 is skipped.
        if (earlier[index] == later[index])
            continue;
        m_before.parameters.emplace_back(index, std::move(earlier[index]));
        m_after.parameters.emplace_back(index, std::move(later[index]));
    }
}

QRUVBuilderFormOperation::QRUVBuilderFormOperation(QRUVGuiBuilderController& builder,
                                                   std::size_t index,
                                                   ui::param::def::Parameter before,
                                                   ui::param::def::Parameter after,
                                                   QList<QString> selectionBefore,
                                                   QList<QString> selectionAfter)
    : m_builder(&builder)
{
    // Nothing is compared here: the pair is stored even when both sides are equal.
    m_before.parameters.emplace_back(index, std::move(before));
    m_before.selection = std::move(selectionBefore);
    m_after.parameters.emplace_back(index, std::move(after));
    m_after.selection = std::move(selectionAfter);
}

QRUVBuilderFormOperation::~QRUVBuilderFormOperation() = default;

void QRUVBuilderFormOperation::doOperation()
{
    if (m_builder)
        m_builder->restoreState(m_after);
}

void QRUVBuilderFormOperation::undoOperation()
{
    // Both halves list the same indexes, so this covers the places doOperation covers.
    if (m_builder)
        m_builder->restoreState(m_before);
}
