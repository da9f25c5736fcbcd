// The undo step of every edit the parameter-form builder makes: the whole form and the
// selection before and after the edit. Doing the step puts the "after" state into the
// builder, undoing it the "before" state, so an undo gives back the form exactly.
#pragma once

#include "qruvapplicationoperation.h"

#include "parameter.h"

#include <QList>
#include <QPointer>
#include <QString>

class QRUVGuiBuilderController;

// The builder's state around one edit.
struct QRUVBuilderState
{
    ui::param::def::Form form;
    QList<QString> selection;  // parameter names, primary first
};

class QRUVBuilderFormOperation : public QRUVApplicationOperation
{
public:
    QRUVBuilderFormOperation(QRUVGuiBuilderController& builder, QRUVBuilderState before,
                             QRUVBuilderState after);
    ~QRUVBuilderFormOperation() override;

    void doOperation() override;
    void undoOperation() override;

    const QRUVBuilderState& before() const { return m_before; }
    const QRUVBuilderState& after() const { return m_after; }

private:
    // Not owned; a step after the builder is gone does nothing.
    QPointer<QRUVGuiBuilderController> m_builder;
    QRUVBuilderState m_before;
    QRUVBuilderState m_after;
};
