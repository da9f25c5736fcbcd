#pragma once

#include <QString>

class QDialog;
class QWidget;

// One modal dialog as the entry points of this library describe it to a
// ModalResponder: what kind of dialog, over which window, with which texts.
struct ModalCall
{
    enum class Kind
    {
        Error,                // QRUVMessageBox::showError
        Warning,              // QRUVMessageBox::showWarning
        Question,             // QRUVMessageBox::showQuestion
        YesNoCancelQuestion,  // QRUVMessageBox::showYesNoCancelQuestion
        OpenFile,             // QRUVSelectFileToOpen
        SaveFile,             // QRUVSelectFileToSave
        Dialog,               // QRUVExecModalDialog (QRUVDialog::exec)
        Folder,               // QRUVSelectFolder
    };

    Kind kind = Kind::Error;
    QWidget* parent = nullptr;   // as passed; only for comparing, it may be gone
    QString title;               // box title, file dialog caption, dialog window title
    QString text;
    QString informativeText;
    QString details;
    bool asksQuestion = false;   // a warning box that asks
    QString question;            // its question
    QString yesText;             // button texts of a yes/no/cancel question (empty: standard)
    QString noText;
    QString directory;           // file dialogs: starting directory or default file name
    QString filter;              // file dialogs: Qt filter string
    QDialog* dialog = nullptr;   // Dialog: the dialog run
    bool expected = false;       // a queued answer fitted it

    static QString kindName(Kind kind);
    // One line naming the kind, the title and the texts, for failure reports.
    QString describe() const;
};
