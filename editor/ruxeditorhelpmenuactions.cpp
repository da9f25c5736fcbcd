/*
 * Sets up the help actions: one shows a modal about box over the editor window, the others hand a
 * fixed address to the desktop's URL handler. They keep no state and depend on no document.
 */
#include "ruxeditorhelpmenuactions.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QIcon>

#include "qruvabout.h"
#include "ruxeditorwindow.h"

// A const at namespace scope is local to its file unless declared extern first, so the header's
// declarations are what make these two visible elsewhere. Each macro must expand to a string
// literal for QStringLiteral to accept it.
const QUrl kPackagesHelpUrl(QStringLiteral(VELMORA_PACKAGES_HELP_URL), QUrl::TolerantMode);
const QUrl kSyntaxHelpUrl(QStringLiteral(VELMORA_SYNTAX_HELP_URL), QUrl::TolerantMode);

RUXEditorAboutAction::RUXEditorAboutAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("HelpAboutVelmora"), parent)
{
    // Read at construction, so the application name must be set before this action is created; a
    // later change does not reach these texts.
    const QString application = QCoreApplication::applicationName();
    setIcon(QIcon::fromTheme(QStringLiteral("help-about")));
    setText(tr("&About %1").arg(application));
    setToolTip(tr("About %1").arg(application));
    setStatusTip(tr("Display program information and copyright"));
    // On macOS this role moves the entry into the application menu.
    setMenuRole(QAction::AboutRole);
}

void RUXEditorAboutAction::onTriggered()
{
    QRUVAbout about(
        QCoreApplication::applicationName().toLatin1(), RuxEditorWindow::instance(), true);
    about.exec();
}

HelpPackagesAction::HelpPackagesAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("HelpPackagesVelmora"), parent)
{
    setText(tr("Package SDK..."));
    setToolTip(tr("Learn about creating RUV Packages"));
    // Reuses the tool tip, so it has to follow setToolTip; before that, toolTip() would return a
    // text derived from the action's label.
    setStatusTip(toolTip());
}

void HelpPackagesAction::onTriggered()
{
    QDesktopServices::openUrl(kPackagesHelpUrl);
}

HelpRUXJSyntaxAction::HelpRUXJSyntaxAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("HelpRuxEditor"), parent)
{
    setText(QStringLiteral("Transformer Specification..."));
    setToolTip(tr("View the specification for defining transformers"));
    setStatusTip(toolTip());
}

void HelpRUXJSyntaxAction::onTriggered()
{
    QDesktopServices::openUrl(kSyntaxHelpUrl);
}
