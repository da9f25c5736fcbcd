#include "qruvapplication.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QCoreApplication* g_application = nullptr;

// Loads a translation of `name` for the UI languages of the user; installs it
// on success. The translator belongs to the application object.
bool installTranslator(const QString& name, const QStringList& folders)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (translator->load(QLocale(), name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

} // namespace

QCoreApplication* createQApplication(int* argc, char** argv, bool guiApplication)
{
    if (QCoreApplication* existing = QCoreApplication::instance())
        return existing;
    // Qt keeps a reference to the count, so it must be the caller's variable.
    if (guiApplication)
        g_application = new QApplication(*argc, argv);
    else
        g_application = new QCoreApplication(*argc, argv);
    return g_application;
}

void destroyQApplication()
{
    delete g_application;
    g_application = nullptr;
}

int initializeAppSpecificLocalization(const QString& appName)
{
    if (!QCoreApplication::instance())
        return 0;
    int installed = 0;
    if (installTranslator(QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)}))
        ++installed;
    if (!appName.isEmpty()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        if (installTranslator(appName, {QStringLiteral(":/translations"),
                                        QDir(programFolder).filePath(QStringLiteral("translations")),
                                        programFolder}))
            ++installed;
    }
    return installed;
}
