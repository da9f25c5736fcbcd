#include "ruxversioninfowidget.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "qruvcodeeditor.h"
#include "qruvdisclosuregroupbox.h"

RuxVersionInfoWidget::RuxVersionInfoWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(setupEditorGroup(tr("What Changed"), false, m_changeLogEditor), 0);
    layout->addWidget(setupEditorGroup(tr("Upgrade Warning (HTML markup supported)"), false,
                          m_upgradeWarningEditor),
        0);
    layout->addWidget(setupEditorGroup(tr("Developer Comments"), true, m_commentsEditor), 0);
}

RuxVersionInfoWidget::~RuxVersionInfoWidget() = default;

// Builds one titled group and hands its editor back through the reference, which the constructor
// binds to the matching member. A collapsible group starts closed.
QWidget* RuxVersionInfoWidget::setupEditorGroup(
    const QString& title, bool collapsible, QRUVCodeEditor*& editor)
{
    QGroupBox* group = nullptr;
    if (collapsible) {
        auto* disclosure = new QRUVDisclosureGroupBox(title, this);
        disclosure->setIsOpen(false);
        group = disclosure;
    } else {
        group = new QGroupBox(title, this);
    }
    auto* groupLayout = new QVBoxLayout(group);
    // The pane is the parent only until the editor enters the group's layout, where Qt reparents
    // it to the group.
    editor = new QRUVCodeEditor(QRUVCodeEditor::PlainText, this);
    editor->setLineNumbersVisible(false, false);
    editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    editor->setTrimWhitespace(true);
    // Prose, not code: Tab moves on to the next field.
    editor->textEdit()->setTabChangesFocus(true);
    groupLayout->addWidget(editor);
    return group;
}

void RuxVersionInfoWidget::showTexts(const QList<QString>& changeLog,
    const bexa::dll::optional<QString>& upgradeWarning, const QList<QString>& comments)
{
    m_changeLogEditor->setTextLines(changeLog);
    m_givenChangeLog.give(changeLog, m_changeLogEditor->text());
    m_commentsEditor->setTextLines(comments);
    m_givenComments.give(comments, m_commentsEditor->text());
    const QString warning = upgradeWarning.has_value() ? *upgradeWarning : QString();
    m_upgradeWarningEditor->setText(warning);
    m_givenUpgradeWarning.give(warning, m_upgradeWarningEditor->text());
}

RuxVersionInfoValues RuxVersionInfoWidget::shownValues(bool warningSet) const
{
    RuxVersionInfoValues values { getChangeLog(), {}, getComments() };
    // Otherwise the warning stays unset and is not turned into a set but empty text.
    if (warningSet)
        values.upgradeWarning = getUpgradeWarning();
    return values;
}

void RuxVersionInfoWidget::initializeChangeLog(const QList<QString>& changeLog,
    const bexa::dll::optional<QString>& upgradeWarning, const QList<QString>& comments)
{
    showTexts(changeLog, upgradeWarning, comments);
    // The baseline is the pane's own reading of what was loaded, so loading never counts as an
    // edit.
    m_pendingOperation
        = std::make_unique<RuxVersionInfoOperation>(*this, shownValues(upgradeWarning.has_value()));
}

void RuxVersionInfoWidget::setChangeLog(const QList<QString>& changeLog,
    const bexa::dll::optional<QString>& upgradeWarning, const QList<QString>& comments)
{
    showTexts(changeLog, upgradeWarning, comments);
    // Shows the texts even without a pending operation, but then there is no baseline to move.
    if (m_pendingOperation)
        m_pendingOperation->setPreviousValues(shownValues(upgradeWarning.has_value()));
}

QList<QString> RuxVersionInfoWidget::getChangeLog() const
{
    const QRUVCodeEditor& editor = *m_changeLogEditor;
    return m_givenChangeLog.readBack(editor.text(), [&editor] { return editor.textLines(); });
}

QList<QString> RuxVersionInfoWidget::getComments() const
{
    const QRUVCodeEditor& editor = *m_commentsEditor;
    return m_givenComments.readBack(editor.text(), [&editor] { return editor.textLines(); });
}

QString RuxVersionInfoWidget::getUpgradeWarning() const
{
    const QString shown = m_upgradeWarningEditor->text();
    return m_givenUpgradeWarning.readBack(shown, [&shown] { return shown; });
}

int RuxVersionInfoWidget::endOperation(bool& invalid)
{
    (void)invalid;
    // A committed warning is always set, also when it is empty.
    return commitPendingSnapshot(m_pendingOperation, [this] { return shownValues(true); });
}

QString RuxVersionInfoWidget::getWarningMessage() const
{
    // These are free texts without validation, so there is nothing to warn about, and endOperation
    // leaves its flag untouched.
    return QString();
}

bool RuxVersionInfoWidget::holdsPendingChange() const
{
    return m_pendingOperation && m_pendingOperation->isChanged();
}
