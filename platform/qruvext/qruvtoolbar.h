#pragma once

#include <QString>
#include <QToolBar>

// The tool bar of RUV application windows: icons at the theme's tool-bar size
// ("Theme/ToolBarIconSize", 24 by default) with their text under them, not
// floatable. The title is also the object name until the caller sets another.
class QRUVToolBar : public QToolBar
{
    Q_OBJECT

public:
    QRUVToolBar(const QString& title, QWidget* parent = nullptr);
};
