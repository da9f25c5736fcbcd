/*
 * Opens and releases the session object an application holds while it works with the engine.
 * Opening checks the application name, then finds the installation folder and, if asked, tests it
 * on disk before a Session is allocated, so a refusal leaves nothing to release. The folder is
 * copied into the session at that moment; a later change of the environment variable does not
 * reach an open session.
 */
#include "ruvsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace ui::core {

namespace {

class Session final : public ruv::v1_1::ISession
{
public:
    Session(QString applicationName, QString installationFolder)
        : m_applicationName(std::move(applicationName)), m_installationFolder(std::move(installationFolder))
    {
    }

    QString applicationName() const override { return m_applicationName; }
    QString installationFolder() const override { return m_installationFolder; }

private:
    QString m_applicationName;
    QString m_installationFolder;
};

QString tr(const char* text)
{
    return QCoreApplication::translate("ui::core::Session", text);
}

}  // namespace

QString ruvInstallationFolder()
{
    const QString configured = qEnvironmentVariable(kInstallationFolderVariable);
    // Separators are unified and redundant parts removed: on Windows, C:\RUV\bin\.. becomes
    // C:/RUV.
    if (!configured.isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(configured));
    // applicationDirPath() needs an application object; before one exists the working directory
    // stands in.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

namespace {

// The reason the folder cannot serve as the installation, empty when it can.
QString installationProblem(const QString& folder)
{
    const QFileInfo info(folder);
    // The messages are HTML, so a folder name holding & or < must be escaped to show as written.
    const QString shown = folder.toHtmlEscaped();
    const QString hint = tr("Set %1 to the folder RUV is installed in.")
                             .arg(QLatin1String(kInstallationFolderVariable));
    // Existence is tested first, because isDir() and isReadable() are false for a missing path too
    // and would give a misleading reason.
    if (!info.exists())
        return tr("The RUV installation folder <b>%1</b> does not exist.").arg(shown) + QStringLiteral("<br>") + hint;
    if (!info.isDir())
        return tr("The RUV installation folder <b>%1</b> is not a folder.").arg(shown) + QStringLiteral("<br>") + hint;
    if (!info.isReadable())
        return tr("The RUV installation folder <b>%1</b> cannot be read.").arg(shown) + QStringLiteral("<br>") + hint;
    return QString();
}

}  // namespace

ruv::v1_1::ISession* createAndInitializeRUVSession(const QString& applicationName,
                                                    bool checkInstallation, QString& errorText)
{
    if (applicationName.trimmed().isEmpty()) {
        errorText = tr("No application name was given for the RUV session.");
        return nullptr;
    }
    const QString folder = ruvInstallationFolder();
    if (checkInstallation) {
        const QString problem = installationProblem(folder);
        if (!problem.isEmpty()) {
            errorText = problem;
            return nullptr;
        }
    }
    return new Session(applicationName, folder);
}

void destroyRUVSession(ruv::v1_1::ISession*& session)
{
    delete session;
    session = nullptr;
}

}  // namespace ui::core
