/*
 * Joins a checkable header button to a content widget that it shows and hides. The button's
 * checked state is the only record of being open: setExpanded changes it, isExpanded reads it, and
 * the toggled handler updates the arrow and the content.
 */
#include "qruvaccordionitem.h"

#include <QToolButton>
#include <QVBoxLayout>

QRUVAccordionItem::QRUVAccordionItem(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);

    m_header = new QToolButton(this);
    m_header->setObjectName(QStringLiteral("accordionHeader"));
    m_header->setCheckable(true);
    // The handler is not connected yet, so the matching arrow is set by hand below.
    m_header->setChecked(true);
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont font = m_header->font();
    font.setBold(true);
    m_header->setFont(font);
    m_layout->addWidget(m_header);

    connect(m_header, &QToolButton::toggled, this, [this](bool open) {
        m_header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        if (m_content)
            m_content->setVisible(open);
    });
}

QString QRUVAccordionItem::title() const
{
    return m_header->text();
}

void QRUVAccordionItem::setTitle(const QString& title)
{
    m_header->setText(title);
}

bool QRUVAccordionItem::isExpanded() const
{
    return m_header->isChecked();
}

void QRUVAccordionItem::setExpanded(bool expanded)
{
    m_header->setChecked(expanded);
}

void QRUVAccordionItem::setContentWidget(QWidget* content)
{
    if (m_content == content)
        return;
    // The item owns its content: the old widget is destroyed, and passing null just removes it.
    delete m_content;
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    m_layout->addWidget(content, 1);
    // setParent hides a widget, so visibility is set explicitly, and content given to a closed
    // item stays hidden.
    content->setVisible(isExpanded());
}
