// The undo step of every edit the parameter-form builder makes: the form and the selection
// before and after the edit. Doing the step puts the "after" state into the builder, undoing it
// the "before" state, so an undo gives back the form exactly. An edit that keeps the form's
// title and its number of top-level parameters keeps only the top-level parameters it changed,
// before and after: steps are undone and redone in order, so the others are as they were.
#pragma once

#include "qruvapplicationoperation.h"

#include "parameter.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

class QRUVGuiBuilderController;

// The builder's state around one edit.
struct QRUVBuilderState
{
    ui::param::def::Form form;
    QList<QString> selection;  // parameter names, primary first
};

// What an undo step puts back: the whole form, or only some of its top-level parameters, each
// at its index; and the selection.
struct QRUVBuilderStepState
{
    std::optional<ui::param::def::Form> form; // the whole form, or none
    std::vector<std::pair<std::size_t, ui::param::def::Parameter>> parameters;
    QList<QString> selection; // parameter names, primary first
};

class QRUVBuilderFormOperation : public QRUVApplicationOperation
{
public:
    // An edit from one whole state to another.
    QRUVBuilderFormOperation(QRUVGuiBuilderController& builder, QRUVBuilderState before,
                             QRUVBuilderState after);
    // An edit of the top-level parameter at `index` alone.
    QRUVBuilderFormOperation(QRUVGuiBuilderController& builder, std::size_t index,
                             ui::param::def::Parameter before, ui::param::def::Parameter after,
                             QList<QString> selectionBefore, QList<QString> selectionAfter);
    ~QRUVBuilderFormOperation() override;

    void doOperation() override;
    void undoOperation() override;

private:
    // Not owned; a step after the builder is gone does nothing.
    QPointer<QRUVGuiBuilderController> m_builder;
    QRUVBuilderStepState m_before;
    QRUVBuilderStepState m_after;
};
