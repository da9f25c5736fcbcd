#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

#include "iruxoperationwidget.h"
#include "optional.h"
#include "ruxgivenvalue.h"
#include "ruxpaneoperations.h"

class QRUVCodeEditor;

// The version information of the version on show: what changed, the upgrade warning and the
// developer comments. Whatever the user changes becomes one undo step when focus leaves the
// pane (endOperation).
//
// The editors trim the ends of lines and drop empty last lines when they are read, so what the
// user types is stored trimmed. What the pane was given (by loading a version or by an undo or
// redo step) reads back as it was while its editor shows it unedited: no lines and one empty
// line, or a line with blanks at its end, stay as the file holds them.
class RuxVersionInfoWidget : public QWidget, public IRuxOperationWidget
{
    Q_OBJECT

public:
    explicit RuxVersionInfoWidget(QWidget* parent = nullptr);
    ~RuxVersionInfoWidget() override;

    // Shows the three texts and starts a fresh pending edit.
    void initializeChangeLog(const QList<QString>& changeLog,
        const bexa::dll::optional<QString>& upgradeWarning, const QList<QString>& comments);
    // Shows the three texts and moves the pending edit's starting point to them (the undo
    // and redo steps use it).
    void setChangeLog(const QList<QString>& changeLog,
        const bexa::dll::optional<QString>& upgradeWarning, const QList<QString>& comments);
    QList<QString> getChangeLog() const;
    QList<QString> getComments() const;
    QString getUpgradeWarning() const;

    // The edit in progress; null until a version is shown.
    RuxVersionInfoOperation* pendingOperation() const { return m_pendingOperation.get(); }

    int endOperation(bool& invalid) override;
    QString getWarningMessage() const override;
    bool holdsPendingChange() const override;

private:
    // A titled group holding a new editor, which is stored in `editor`; a collapsible group
    // starts closed.
    QWidget* setupEditorGroup(const QString& title, bool collapsible, QRUVCodeEditor*& editor);
    void showTexts(const QList<QString>& changeLog,
        const bexa::dll::optional<QString>& upgradeWarning, const QList<QString>& comments);
    // What the editors hold now; the warning is set when `warningSet` is.
    RuxVersionInfoValues shownValues(bool warningSet) const;

    QRUVCodeEditor* m_commentsEditor = nullptr;
    QRUVCodeEditor* m_changeLogEditor = nullptr;
    QRUVCodeEditor* m_upgradeWarningEditor = nullptr;
    std::unique_ptr<RuxVersionInfoOperation> m_pendingOperation;
    // What the editors were last given, with each editor's reading of it.
    RuxGivenValue<QList<QString>> m_givenComments;
    RuxGivenValue<QList<QString>> m_givenChangeLog;
    RuxGivenValue<QString> m_givenUpgradeWarning;
};
