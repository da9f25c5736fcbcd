#pragma once

class QDialog;

// Runs `dialog` modally and answers its result, as QDialog::exec() does.
// QRUVDialog::exec() and every other modal run of a dialog goes through here,
// so that tests can answer the dialog (see ModalResponder). It never calls the
// virtual exec(), so a dialog class may route its own exec() override here.
int QRUVExecModalDialog(QDialog& dialog);
