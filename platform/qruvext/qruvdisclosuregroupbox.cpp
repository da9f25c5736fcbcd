/*
 * Folds a group box by limiting its maximum height to the title row, leaving the content widgets'
 * own visibility alone. The arrow button, a title click and focus entering the content all go
 * through setIsOpen, which updates the state, calls applyOpenState and then emits openChanged. The
 * button belongs to no layout, so it is placed by hand whenever the group is resized or changes
 * state.
 */
#include "qruvdisclosuregroupbox.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QToolButton>

QRUVDisclosureGroupBox::QRUVDisclosureGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("disclosureButton"));
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::TabFocus);
    connect(m_button, &QToolButton::clicked, this, [this] { setIsOpen(!m_open); });
    // Closed, the content is only cut off, so Tab can still reach it: focus that lands there
    // opens the group, and nothing is typed out of sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The button is excluded so that tabbing onto it does not open the group.
        if (!m_open && now && now != m_button && isAncestorOf(now))
            setIsOpen(true);
    });
    applyOpenState();
}

QRUVDisclosureGroupBox::~QRUVDisclosureGroupBox() = default;

void QRUVDisclosureGroupBox::setIsOpen(bool open)
{
    // Without a change nothing is emitted, so a slot that sets the same state again cannot loop.
    if (open == m_open)
        return;
    m_open = open;
    applyOpenState();
    emit openChanged(m_open);
}

void QRUVDisclosureGroupBox::applyOpenState()
{
    m_button->setArrowType(m_open ? Qt::DownArrow : Qt::RightArrow);
    m_button->setToolTip(m_open ? tr("Close") : tr("Open"));
    // Closed, the group keeps its title row only; the content stays laid out underneath.
    setMaximumHeight(m_open ? QWIDGETSIZE_MAX : titleRowHeight());
    placeButton();
    updateGeometry();
}

int QRUVDisclosureGroupBox::titleRowHeight() const
{
    const int buttonHeight = m_button ? m_button->sizeHint().height() : 0;
    // The taller of title margin and button counts: a margin of 18 and a button of 22 give 24.
    return qMax(contentsMargins().top(), buttonHeight) + 2;
}

void QRUVDisclosureGroupBox::placeButton()
{
    const QSize size = m_button->sizeHint();
    // Leaves 2 pixels at the right edge: in a group 300 wide, a button 22 wide starts at 276.
    m_button->setGeometry(width() - size.width() - 2, 0, size.width(), size.height());
    m_button->raise();
}

void QRUVDisclosureGroupBox::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeButton();
}

void QRUVDisclosureGroupBox::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        // The closed height depends on style and font, so it is measured again; an open group has
        // no such limit.
        if (!m_open)
            setMaximumHeight(titleRowHeight());
    }
}

void QRUVDisclosureGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    // In a checkable group a title click belongs to the check box, so the event goes on to
    // QGroupBox.
    if (!isCheckable() && event->button() == Qt::LeftButton) {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                    QStyle::SC_GroupBoxLabel, this);
        if (label.contains(event->position().toPoint())) {
            setIsOpen(!m_open);
            event->accept();
            return;
        }
    }
    QGroupBox::mouseReleaseEvent(event);
}
