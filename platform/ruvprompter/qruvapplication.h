#pragma once

#include <QString>

class QCoreApplication;

// Creates the program's Qt application object: a QApplication when
// `guiApplication` is true, else a QCoreApplication. Qt takes its own options
// ("-platform offscreen", "-style ..." and so on) out of the arguments and
// `*argc` is lowered to match, so the program's later look at argv sees only
// its own arguments. `argc` and `argv` must stay valid while the object lives
// (main's own are). Answers the existing object when one exists already.
QCoreApplication* createQApplication(int* argc, char** argv, bool guiApplication = true);

// Destroys the object made by createQApplication; nothing when there is none.
void destroyQApplication();

// Installs the translations for the user's locale that exist: Qt's own
// ("qtbase_<locale>" from Qt's translation folder) and the application's
// ("<appName>_<locale>" from ":/translations", the "translations" folder beside
// the program, or the program's folder). Missing translations are no error; the
// texts then stay as written. Answers how many translators were installed.
int initializeAppSpecificLocalization(const QString& appName);
