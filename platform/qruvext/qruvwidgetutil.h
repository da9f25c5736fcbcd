#pragma once

// Small widget helpers of the RUV Qt extension library.

#include <QIcon>
#include <QList>
#include <QString>
#include <QStyle>

class QAction;
class QMimeData;
class QWidget;

namespace qruv {

// Gives `action` a mnemonic ("&" before a letter or digit of its text) that
// none of `actions` uses (the action itself is skipped in that list). A
// mnemonic it already has is kept when it is free; otherwise the first free
// character is taken, first letters of words first. When every character is
// taken the text keeps no mnemonic. "&&" is a literal ampersand throughout.
void assignUniqueMnemonic(QAction& action, const QList<QAction*>& actions);

// The mnemonic character of `text` in lower case, or a null QChar.
QChar mnemonicOf(const QString& text);

// Puts `data` on the system clipboard, which takes it over. Null does nothing.
void setMimeData(QMimeData* data);

// Whether `widget` lies inside `container`, or inside a popup (a combo box's list, a menu, a
// context menu) opened from a widget inside it. A popup is a window of its own, so without this
// the focus moving into it looks like leaving the container; a popup's parent is followed out
// of its window, and so on for a menu opened from a menu. False when either is null.
bool isInsideOrPopupOf(const QWidget* container, const QWidget* widget);

// Whether the popup the user works in now was opened from inside `container`
// (isInsideOrPopupOf). False when no popup is open or `container` is null.
bool isInActivePopup(const QWidget* container);

// Whether an item view inside `container` (or `container` itself) has a cell editor open: the
// user is typing into a cell, and what the cell editor holds is not in the view's model yet.
bool hasOpenCellEditor(const QWidget& container);

} // namespace qruv

// True when `widget` is `container` or lies inside it (in the same window);
// false when either is null.
bool isChildWidget(const QWidget* container, const QWidget* widget);

// The pixel width of `text` in the font of `widget` (the application font when
// `widget` is null).
int getTextWidthForWidget(const QString& text, const QWidget* widget);

// The standard icon `which` of the style of `widget` (the application's style when `widget` is
// null), made once per style, icon theme and icon: making one reads its image files, and every
// table and line edit asks for the same few. Only for icons that look the same in every widget
// (not those that follow the layout direction, such as the back and forward arrows).
QIcon sharedStandardIcon(QStyle::StandardPixmap which, const QWidget* widget);
