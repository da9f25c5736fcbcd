// The start-up floor of the editor: a bare QMainWindow program, started the way velmora is
// and ending the same way (VELMORA_QUIT_WHEN_SHOWN), so that what velmora adds shows.
#include <QApplication>
#include <QMainWindow>

#include "quitwhenshown.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1350, 890);
    window.show();
    ruxeditor::quitWhenShownOnRequest(window);
    return QApplication::exec();
}
