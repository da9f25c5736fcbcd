#pragma once

#include <QSplashScreen>
#include <QString>

class QScreen;

// The start-up splash screen of an RUV application: a drawn picture with the
// product name, made from the application's internal name ("ruvvelmora" shows
// "RUV Velmora"), its version when one is set, and the application icon.
class QRUVSplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    QRUVSplashScreen(const QString& appName, QScreen* screen);

    // "ruvvelmora" -> "RUV Velmora": a leading "ruv" becomes "RUV " and the
    // rest starts with a capital; other names only get the capital.
    static QString productName(const QString& appName);
};
