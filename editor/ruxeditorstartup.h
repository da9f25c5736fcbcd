// The start of velmora, step by step: the program's main and the journey test run the same
// steps.
#pragma once

#include <QString>

class QRUVSplashScreen;
class RuxEditorWindow;

namespace ruv::v1_1 {
class ISession;
}

namespace ruxeditor {

// The settings manager from the arguments, the Qt application object and the translations.
// The application object takes Qt's own options out of argc and argv, so both are read only
// after this; they must stay valid while the application object lives.
void createApplication(int& argc, char** argv);

// Keeps Qt's painting to two threads of the global pool. Qt splits every fill of a hundred
// lines or more (a scroll bar's groove, a tall pixmap) over all the pool's threads, one per 64
// lines: for the window's sizes waking them cost more than the work they share, and half the
// time of painting a scroll bar went to it. createApplication does this; a program that makes
// its own application object and shows the editor calls it after.
void limitPaintingThreads();

// The splash screen, on the primary screen and painted; the caller deletes it.
QRUVSplashScreen* showSplashScreen();

// The engine session of velmora. Null when none could be made: then the reason was shown in
// an error box over the splash screen and is left in `errorText`.
ruv::v1_1::ISession* createSession(QRUVSplashScreen& splash, QString& errorText);

// Shows the window, closes the splash screen over it and opens the file the command line
// names.
void showEditorWindow(RuxEditorWindow& window, QRUVSplashScreen& splash, int argc, char** argv);

} // namespace ruxeditor
