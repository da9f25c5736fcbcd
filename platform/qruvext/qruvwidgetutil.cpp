/*
 * Helpers that pick menu mnemonics, tell whether a widget or popup belongs to a container, and
 * spare repeated work on text widths and standard icons. The mnemonic functions agree that "&&" is
 * a literal ampersand and a single "&" marks the next character. Widths and icons are kept in
 * function-local statics without a lock, so they are for the GUI thread only. Before something is
 * stored there, a routine is arranged that empties both as the application object goes.
 */
#include "qruvwidgetutil.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QSet>
#include <QStyle>
#include <QWidget>

namespace {

// Position of the mnemonic marker of `text` (the "&" before it), or -1.
qsizetype mnemonicPosition(const QString& text)
{
    // The last character is not examined as a marker, since an "&" at the very end has nothing to
    // mark. In "a&&b&c" the pair at 1 and 2 is skipped and the answer is 4.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i; // literal "&&"
            continue;
        }
        return i;
    }
    return -1;
}

// `text` without mnemonic markers; "&&" stays.
QString withoutMnemonic(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // Turns "&Save && E&xit" into "Save && Exit". A lone "&" at the end is dropped too.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                result += QLatin1String("&&");
                ++i;
            }
            continue;
        }
        result += text.at(i);
    }
    return result;
}

// The last text measured, in which font, and its width.
struct MeasuredText
{
    // Tells an empty store from one that holds the measured width of an empty text.
    bool known = false;
    QString text;
    QFont font;
    int width = 0;
};

MeasuredText& lastMeasured()
{
    static MeasuredText last;
    return last;
}

// The standard icons made, by style, icon theme and icon.
QHash<QString, QIcon>& standardIcons()
{
    static QHash<QString, QIcon> icons;
    return icons;
}

bool& forgettingIsArranged()
{
    static bool arranged = false;
    return arranged;
}

// The fonts and pictures the helpers keep go when the application does, before its own fonts
// and pictures.
void forgetKeptAnswers()
{
    lastMeasured() = MeasuredText();
    standardIcons().clear();
    // Lets an application object created later in the same process arrange the clean-up again.
    forgettingIsArranged() = false;
}

void keepUntilTheApplicationEnds()
{
    if (forgettingIsArranged())
        return;
    // Qt runs a routine as often as it was added, so the flag keeps it to one for each application
    // object.
    qAddPostRoutine(forgetKeptAnswers);
    forgettingIsArranged() = true;
}

} // namespace

namespace qruv {

QChar mnemonicOf(const QString& text)
{
    const qsizetype pos = mnemonicPosition(text);
    return pos < 0 ? QChar() : text.at(pos + 1).toLower();
}

void assignUniqueMnemonic(QAction& action, const QList<QAction*>& actions)
{
    QSet<QChar> used;
    for (const QAction* other : actions) {
        if (!other || other == &action || other->isSeparator())
            continue;
        const QChar mnemonic = mnemonicOf(other->text());
        if (!mnemonic.isNull())
            used.insert(mnemonic);
    }

    const QString text = action.text();
    const QChar current = mnemonicOf(text);
    // A mnemonic that is free stays, so repeated calls do not make it wander.
    if (!current.isNull() && !used.contains(current))
        return;

    const QString plain = withoutMnemonic(text);
    // Positions count in the text without markers, where the new "&" is then inserted. Only
    // letters and digits qualify, so it cannot split a literal "&&".
    auto usable = [&](qsizetype i) {
        const QChar c = plain.at(i);
        return c.isLetterOrNumber() && !used.contains(c.toLower());
    };
    qsizetype chosen = -1;
    // With "c" in use, "Copy Rows" becomes "Copy &Rows". With "r" in use as well, no word start is
    // left and the second loop gives "C&opy Rows".
    for (qsizetype i = 0; i < plain.size() && chosen < 0; ++i) {
        const bool wordStart = i == 0 || !plain.at(i - 1).isLetterOrNumber();
        if (wordStart && usable(i))
            chosen = i;
    }
    for (qsizetype i = 0; i < plain.size() && chosen < 0; ++i) {
        if (usable(i))
            chosen = i;
    }
    QString result = plain;
    if (chosen >= 0)
        result.insert(chosen, QLatin1Char('&'));
    if (result != text)
        action.setText(result);
}

void setMimeData(QMimeData* data)
{
    if (!data)
        return;
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

bool isInsideOrPopupOf(const QWidget* container, const QWidget* widget)
{
    if (!container)
        return false;
    // Each round tests one window, then steps from that window to the widget it was opened from. A
    // menu opened from a menu takes one round more.
    for (const QWidget* at = widget; at; at = at->window()->parentWidget()) {
        if (isChildWidget(container, at))
            return true;
        // Only popups are followed outwards. A dialog opened from inside the container counts as
        // outside.
        if (at->window()->windowType() != Qt::Popup)
            return false;
    }
    return false;
}

bool hasOpenCellEditor(const QWidget& container)
{
    QList<const QAbstractItemView*> views = container.findChildren<const QAbstractItemView*>();
    // findChildren does not return the container itself.
    if (const auto* itself = qobject_cast<const QAbstractItemView*>(&container))
        views.append(itself);
    for (const QAbstractItemView* view : std::as_const(views)) {
        // An open editor belongs to the current cell; no view here keeps persistent editors.
        const QModelIndex current = view->currentIndex();
        if (current.isValid() && view->indexWidget(current))
            return true;
    }
    return false;
}

bool isInActivePopup(const QWidget* container)
{
    const QWidget* popup = QApplication::activePopupWidget();
    return popup && isInsideOrPopupOf(container, popup);
}

} // namespace qruv

bool isChildWidget(const QWidget* container, const QWidget* widget)
{
    if (!container || !widget)
        return false;
    // isAncestorOf does not look beyond the window of `widget`, so a popup opened from the
    // container is not inside it here; isInsideOrPopupOf covers that case.
    return container == widget || container->isAncestorOf(widget);
}

// Only one answer is kept, which pays when the same text and font come in a row; two texts asked
// in turn are measured each time. The font is compared too, so a changed widget font is measured
// afresh.
int getTextWidthForWidget(const QString& text, const QWidget* widget)
{
    // Widgets made in numbers (a row per port) ask the same text in the same font: measuring
    // shapes the text each time, so the last answer is kept.
    MeasuredText& last = lastMeasured();
    const QFont font = widget ? widget->font() : QApplication::font();
    if (!last.known || last.text != text || last.font != font) {
        keepUntilTheApplicationEnds();
        last.width = QFontMetrics(font).horizontalAdvance(text);
        last.known = true;
        last.text = text;
        last.font = font;
    }
    return last.width;
}

QIcon sharedStandardIcon(QStyle::StandardPixmap which, const QWidget* widget)
{
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (!style)
        return QIcon();
    // Style and icon theme are part of the key, so after a switch at run time new icons are made
    // instead of old ones being returned.
    const QString key = style->name() + QLatin1Char('|') + QIcon::themeName() + QLatin1Char('|')
        + QString::number(int(which));
    QHash<QString, QIcon>& icons = standardIcons();
    const auto found = icons.constFind(key);
    if (found != icons.cend())
        return *found;
    keepUntilTheApplicationEnds();
    return *icons.insert(key, style->standardIcon(which, nullptr, widget));
}
