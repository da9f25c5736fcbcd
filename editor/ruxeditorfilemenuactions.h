#pragma once

#include <QString>

#include "qruvaction.h"

class QWidget;

// File > New: asks for the new transformer's package, name, alternate names and categories,
// then has the window show the new transformer. Always enabled, on the start page too.
class RuxEditorFileNewAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RuxEditorFileNewAction(QWidget* parent = nullptr);

public slots:
    void updateState() override;
    void onTriggered() override;
};

// File > Open: asks for a definition file and has the window open it. Always enabled.
class RuxEditorFileOpenAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RuxEditorFileOpenAction(QObject* parent = nullptr);

    // The first sentence of the unsaved-changes question before another file is opened.
    static QString unsavedChangesPrefix();
    // The file filters of the Open dialog: definitions, legacy definitions, all files.
    static QString fileFilter();

public slots:
    void onTriggered() override;
};

// File > Save. Keeps the document's save status: true while the document on show equals what
// was last written (or there is none), false once it holds changes that are not written.
// Every change of the window's undo stack clears it.
class RuxEditorFileSaveAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RuxEditorFileSaveAction(QObject* parent = nullptr);

    bool getSaveStatus() const { return m_saveStatus; }
    // Save is enabled exactly when `saved` is false.
    void setSaveStatus(bool saved);

public slots:
    // Off on the start page; on while the document has no JSON file yet (the status is then
    // false) and while the status is false.
    void updateState() override;
    void onTriggered() override;
    void updateStateOnStackChange();

private:
    bool m_saveStatus = false;
};

// File > Save As. Off on the start page.
class RuxEditorFileSaveAsAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RuxEditorFileSaveAsAction(QObject* parent = nullptr);

public slots:
    void updateState() override;
    void onTriggered() override;
};
