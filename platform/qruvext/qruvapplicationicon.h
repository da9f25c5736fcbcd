#pragma once

#include <QString>

class QWidget;

// Gives `widget` the icon of the application `appName`: the resource image
// ":/images/<appName>.png", or the generic RUV application image when there is
// none. The application object takes the same icon while it has none.
void initApplicationIcon(QWidget* widget, const QString& appName);
