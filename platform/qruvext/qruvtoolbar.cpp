/*
 * Sets up the tool bar in its constructor, replacing a theme icon size outside 8 to 128 with 24
 * pixels.
 */
#include "qruvtoolbar.h"

#include "qruvthemesettings.h"

QRUVToolBar::QRUVToolBar(const QString& title, QWidget* parent)
    : QToolBar(title, parent)
{
    setObjectName(title);
    int edge = QRUVThemeSettings::instance()->themeValue(QStringLiteral("Theme/ToolBarIconSize"), 24);
    if (edge < 8 || edge > 128)
        edge = 24;
    setIconSize(QSize(edge, edge));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFloatable(false);
}
