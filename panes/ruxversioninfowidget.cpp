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
    m_commentsEditor->setTextLines(comments);
    m_upgradeWarningEditor->setText(upgradeWarning.has_value() ? *upgradeWarning : QString());
}

RuxVersionInfoValues RuxVersionInfoWidget::shownValues(bool warningSet) const
{
    RuxVersionInfoValues values { getChangeLog(), {}, getComments() };
    if (warningSet)
        values.upgradeWarning = getUpgradeWarning();
    return values;
}

void RuxVersionInfoWidget::initializeChangeLog(const QList<QString>& changeLog,
    const bexa::dll::optional<QString>& upgradeWarning, const QList<QString>& comments)
{
    showTexts(changeLog, upgradeWarning, comments);
    // The baseline is the editors' own reading of what was loaded (a warning with trailing
    // blanks reads trimmed), so loading never counts as an edit.
    m_pendingOperation
        = std::make_unique<RuxVersionInfoOperation>(*this, shownValues(upgradeWarning.has_value()));
}

void RuxVersionInfoWidget::setChangeLog(const QList<QString>& changeLog,
    const bexa::dll::optional<QString>& upgradeWarning, const QList<QString>& comments)
{
    showTexts(changeLog, upgradeWarning, comments);
    if (m_pendingOperation)
        m_pendingOperation->setPreviousValues(shownValues(upgradeWarning.has_value()));
}

QList<QString> RuxVersionInfoWidget::getChangeLog() const
{
    return m_changeLogEditor->textLines();
}

QList<QString> RuxVersionInfoWidget::getComments() const
{
    return m_commentsEditor->textLines();
}

QString RuxVersionInfoWidget::getUpgradeWarning() const
{
    return m_upgradeWarningEditor->text();
}

int RuxVersionInfoWidget::endOperation(bool& invalid)
{
    (void)invalid;
    // A committed warning is always set, also when it is empty.
    return commitPendingSnapshot(m_pendingOperation, [this] { return shownValues(true); });
}

QString RuxVersionInfoWidget::getWarningMessage() const
{
    return QString();
}

bool RuxVersionInfoWidget::holdsPendingChange() const
{
    return m_pendingOperation && m_pendingOperation->isChanged();
}
