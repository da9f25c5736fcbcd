/*
 * Turns a selector into a program path and starts that program detached, reporting each failure to
 * the log and in an error box. The selector picks an entry with the setting key, executable name
 * and display name; the path then comes from the application setting, the folder of the running
 * program or the PATH, in that order. The path lookup can be called alone and answers an empty
 * string without reporting anything, while the start repeats the lookup and checks the result.
 */
#include "qruvruncommand.h"

#include "qruvappsettings.h"
#include "qruvmessagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

struct CommandInfo
{
    const char* settingKey;
    const char* executable;
    const char* displayName;
};

// Answers null for an unknown selector, so callers test the pointer before using it. The entry is
// static, which keeps the pointer valid after the return.
const CommandInfo* commandInfo(int selector)
{
    static const CommandInfo flowloom{"RUV Commands/Flowloom", "ruvflowloom", "RUV Flowloom"};
    return selector == kRUVFlowloomCommand ? &flowloom : nullptr;
}

void reportFailure(const QString& text, const QString& informative)
{
    qWarning("RunRUVCommand: %s %s", qPrintable(text), qPrintable(informative));
    QRUVMessageBox::showError(nullptr, text, informative,
                              QCoreApplication::translate("RunRUVCommand", "Starting RUV Application"));
}

bool isExecutableFile(const QString& path)
{
    // Folders often carry the execute permission too, so isFile() is needed to refuse them.
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString ruvCommandProgram(int selector)
{
    const CommandInfo* info = commandInfo(selector);
    if (!info)
        return {};
    const QString configured = qruvext::applicationSetting(QString::fromLatin1(info->settingKey));
    if (!configured.isEmpty())
        return configured; // reported when it is not there, never replaced silently
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(info->executable));
    if (isExecutableFile(beside))
        return beside;
    return QStandardPaths::findExecutable(QString::fromLatin1(info->executable));
}

bool RunRUVCommand(int selector, const QStringList& arguments)
{
    const CommandInfo* info = commandInfo(selector);
    if (!info) {
        reportFailure(QCoreApplication::translate("RunRUVCommand", "Unknown RUV application."),
                      QCoreApplication::translate("RunRUVCommand", "No application is known for selector %1.")
                          .arg(selector));
        return false;
    }
    const QString name = QString::fromLatin1(info->displayName);
    const QString program = ruvCommandProgram(selector);
    if (program.isEmpty()) {
        reportFailure(QCoreApplication::translate("RunRUVCommand", "%1 could not be found.").arg(name),
                      QCoreApplication::translate("RunRUVCommand",
                                                  "Set its program in the setting \"%1\" or install it.")
                          .arg(QString::fromLatin1(info->settingKey)));
        return false;
    }
    // This matters for a configured path, which ruvCommandProgram hands back unchecked; the other
    // two sources have already been tested for an executable file.
    if (!isExecutableFile(program)) {
        reportFailure(QCoreApplication::translate("RunRUVCommand", "%1 could not be found.").arg(name),
                      QCoreApplication::translate("RunRUVCommand", "There is no program at <b>%1</b>.")
                          .arg(QRUVMessageBox::htmlEscaped(QDir::toNativeSeparators(program))));
        return false;
    }
    // Success means that the process was started. Its exit code and later failures are not
    // followed.
    if (!QProcess::startDetached(program, arguments)) {
        reportFailure(QCoreApplication::translate("RunRUVCommand", "%1 could not be started.").arg(name),
                      QCoreApplication::translate("RunRUVCommand", "Starting <b>%1</b> failed.")
                          .arg(QRUVMessageBox::htmlEscaped(QDir::toNativeSeparators(program))));
        return false;
    }
    return true;
}
