#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QRectF;
class QResizeEvent;
class QLayout;
class RuxPortMgrWidget;

namespace ui::xform::def {
class BasePort;
}

// The content of a port list row: a themed background cut from one pixmap into a left end, a
// stretching middle and a right end, with a text on top that is elided to the banner's width.
class RuxBannerBase : public QWidget
{
    Q_OBJECT

public:
    explicit RuxBannerBase(QWidget* parent);

    // Shows `text`, elided to the banner's width; getText() keeps it whole.
    void setText(const QString& text);
    QString getText() const { return m_fullText; }
    // What the label shows now (the text, elided).
    QString shownText() const;

    // Cuts `rect` into its left and right squares (its height wide) and leaves in `rect` the
    // middle part, which overlaps each square by 2 pixels.
    static void splitBannerRect(QRectF& rect, QRectF& left, QRectF& right);

protected:
    void elideText();
    // A new layout holding the background of the theme's pixmap `themeKey`, which carries the
    // text label over it, m_sideMargin pixels in from each side (set it first); the banner
    // takes the pixmap's height (zoomed). A widget added next lies over the whole banner,
    // above the background. The caller installs the layout.
    QLayout* getBanner(const QString& themeKey);

    void resizeEvent(QResizeEvent* event) override;

    QLabel* textLabel() const { return m_textLabel; }

    int m_sideMargin = 0; // horizontal margin in pixels on each side of the text

private:
    // What the label's text was elided from, and how.
    struct Elided
    {
        QString text;
        qreal width = 0;
        Qt::TextElideMode mode = Qt::ElideRight;
        QFont font;
        bool operator==(const Elided&) const = default;
    };

    QLabel* m_textLabel = nullptr;
    QString m_fullText;
    bool m_sized = false; // has had its first resize
    std::optional<Elided> m_elided;
};

// The header row's banner: the transformer's name.
class RuxPortConfigurationHeader : public RuxBannerBase
{
    Q_OBJECT

public:
    explicit RuxPortConfigurationHeader(QWidget* parent);
};

// A port row's banner: the port's shown name and an input or output icon. It refers to the
// panel's port object without owning it; the panel destroys the row before the port.
class RuxPortConfigurationPort : public RuxBannerBase
{
    Q_OBJECT

public:
    RuxPortConfigurationPort(QWidget* parent, RuxPortMgrWidget& panel, bool isInput,
        const ui::xform::def::BasePort& port);

    bool isInput() const { return m_forInput; }
    const ui::xform::def::BasePort& port() const { return m_port; }
    RuxPortMgrWidget& portManager() const { return m_portManager; }

private:
    bool m_forInput;
    const ui::xform::def::BasePort& m_port;
    RuxPortMgrWidget& m_portManager;
};
