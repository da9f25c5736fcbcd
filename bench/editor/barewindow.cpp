// The start-up floor of the editor: a bare QMainWindow program with a menu and a line of text,
// started the way velmora is and ending the same way (VELMORA_QUIT_WHEN_SHOWN), so that what
// velmora adds shows.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "quitwhenshown.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"));
    window.setCentralWidget(new QLabel(QStringLiteral("A bare main window with a line of text.")));
    window.resize(1350, 890);
    window.show();
    ruxeditor::quitWhenShownOnRequest(window);
    return QApplication::exec();
}
