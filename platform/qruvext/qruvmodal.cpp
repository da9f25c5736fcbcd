/*
 * Runs a dialog through the routing shared with the message boxes: a responder's action drives the
 * shown dialog, a cancelled call is rejected unshown, and otherwise the base class's exec() runs.
 */
#include "qruvmodal.h"
#include "qruvmodalrouting.h"

#include <QDialog>

int QRUVExecModalDialog(QDialog& dialog)
{
    ModalCall call;
    call.kind = ModalCall::Kind::Dialog;
    call.parent = dialog.parentWidget();
    call.title = dialog.windowTitle();
    call.dialog = &dialog;
    std::optional<ModalResponder::Answer> answer;
    switch (qruvext::detail::routeModal(call, answer)) {
    case qruvext::detail::Route::Answered: {
        // As exec() does: a dialog that deletes itself on close goes after the run.
        const bool deleteOnClose = dialog.testAttribute(Qt::WA_DeleteOnClose);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        // Clears an earlier run's result, so an action that reads result() without accepting gets
        // Rejected.
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        const int result = answer->dialogAction ? answer->dialogAction(dialog) : int(QDialog::Rejected);
        if (dialog.isVisible())
            dialog.hide();
        // From here the dialog is gone, so callers must not use a delete-on-close dialog after the
        // call.
        if (deleteOnClose)
            delete &dialog;
        return result;
    }
    case qruvext::detail::Route::Cancelled:
        dialog.setResult(QDialog::Rejected);
        return QDialog::Rejected;
    case qruvext::detail::Route::ShowDialog:
        break;
    }
    return dialog.QDialog::exec();
}
