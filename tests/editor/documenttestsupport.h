// What the document tests share: sample files, files written by the test, a pane that keeps
// an edit pending as the real panes do, and a look at the window's document state.
#pragma once

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMessageBox>
#include <QSaveFile>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

#include "iruxoperationwidget.h"
#include "qruvapplicationoperation.h"
#include "qruvapplicationoperationstack.h"
#include "qruvmodalresponder.h"
#include "ruxeditorfilemenuactions.h"
#include "ruxeditorwindow.h"
#include "transformer.h"
#include "xformdef.h"

namespace documenttest {

inline QString examplePath(const QString& name)
{
    return QDir(QStringLiteral(VELMORA_EXAMPLES_DIR)).filePath(name);
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

// A copy of an example in `folder`, so that saving it changes nothing of the examples.
inline QString copyOfExample(const QString& name, const QString& folder)
{
    const QString copy = QDir(folder).filePath(name);
    QFile::remove(copy);
    return QFile::copy(examplePath(name), copy) ? copy : QString();
}

// The definition a .ruxj file holds; empty when it cannot be read.
inline ui::xform::def::Transformer readDefinitionFile(const QString& path)
{
    QList<QString> errors;
    ui::xform::def::Transformer read =
        ui::xform::def::toTransformer(QString::fromUtf8(readFile(path)), errors);
    return errors.isEmpty() ? read : ui::xform::def::Transformer();
}

// The sample with its versions renumbered in file order: {1, 2, 3} gives versions 1, 2 and 3.
inline ui::xform::def::Transformer sampleNumbered(const QList<int>& numbers)
{
    const ui::xform::def::Transformer sample = readDefinitionFile(examplePath(QStringLiteral("sample.ruxj")));
    ui::xform::def::Transformer numbered;
    numbered.info = sample.info;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        ui::xform::def::TransformerVersion version = sample.versions.at(i % sample.versions.size());
        version.version = numbers.at(i);
        numbered.versions.append(version);
    }
    return numbered;
}

inline QString writeDefinitionFile(const ui::xform::def::Transformer& transformer, const QString& path)
{
    return writeFile(path, ui::xform::def::toJsonByteArray(transformer)) ? path : QString();
}

inline ui::xform::def::TransformerInfo infoNamed(const QString& name)
{
    ui::xform::def::TransformerInfo info;
    info.name = name;
    return info;
}

// The rows of a test whose unsaved-changes question is answered Cancel (the command stops) or
// Discard (it goes on): the button, and whether the command went on.
inline void cancelOrDiscardRows(const char* goesOn)
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<bool>(goesOn);
    QTest::newRow("cancel") << QMessageBox::Cancel << false;
    QTest::newRow("discard") << QMessageBox::No << true;
}

// An undo step that changes nothing, for a document that has changed.
class NoteOperation : public QRUVApplicationOperation
{
public:
    void doOperation() override {}
    void undoOperation() override {}
};

inline void makeAChange(RuxEditorWindow& window)
{
    window.operationStack()->doOperation(std::make_unique<NoteOperation>());
}

// A dock pane that holds an edit the user has not finished, as a real pane does until the
// focus leaves it: ending its operation pushes the edit as one undo step, or, when its input
// is invalid and the user keeps editing, answers 2.
class EditingPane : public QWidget, public IRuxOperationWidget
{
public:
    explicit EditingPane(QWidget* parent = nullptr) : QWidget(parent) { setLayout(new QVBoxLayout); }

    int endOperation(bool& interrupted) override
    {
        ++endCalls;
        if (keepsEditing) {
            interrupted = true;
            return 2;
        }
        if (!pendingEdit)
            return 1;
        pendingEdit = false;
        IRuxEditorWindow::instance()->operationStack()->doOperation(std::make_unique<NoteOperation>());
        return 0;
    }
    QString getWarningMessage() const override { return warning; }
    bool holdsPendingChange() const override { return pendingEdit; }

    bool pendingEdit = false;
    bool keepsEditing = false;
    QString warning;
    int endCalls = 0;
};

// Puts an editing pane into the version information dock (shown, so the gate and the commits
// reach it) and answers it.
inline EditingPane* installEditingPane(RuxEditorWindow& window)
{
    auto* pane = new EditingPane;
    window.getDockWidget(QStringLiteral("VersionInfo"))->setWidget(pane);
    return pane;
}

// What the window shows of its document, to see that a failure changed nothing.
struct DocumentState
{
    QString filePath;
    ui::xform::def::Transformer stored;
    ui::xform::def::Transformer assembled;
    int currentVersion = -1;
    QString title;
    bool saveStatus = false;
    bool onStartPage = true;

    static DocumentState of(const RuxEditorWindow& window)
    {
        return {window.filePath(),          window.transformer(),
                window.currentTransformer(), window.currentVersion(),
                window.windowTitle(),        window.saveAction()->getSaveStatus(),
                window.isStartpageActive()};
    }
    bool operator==(const DocumentState& other) const
    {
        return filePath == other.filePath && stored == other.stored && assembled == other.assembled
               && currentVersion == other.currentVersion && title == other.title
               && saveStatus == other.saveStatus && onStartPage == other.onStartPage;
    }
};

// Opens `path` where no box is expected (a .ruxj file that reads).
inline bool openQuietly(RuxEditorWindow& window, const QString& path)
{
    ModalResponder responder;
    window.openTransformer(path);
    return responder.calls().isEmpty() && window.filePath() == path;
}

// The texts of the unsaved-changes question for the stored name.
inline QString unsavedQuestionText(const QString& prefix, const QString& name)
{
    return (prefix.isEmpty() ? QString() : prefix + QStringLiteral("\n\n"))
           + QStringLiteral("Would you like to save or discard your changes for %1?").arg(name);
}

} // namespace documenttest
