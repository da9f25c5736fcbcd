/*
 * Builds the titled box of a parameter group and, for a disclosure group, ties its open state to
 * the parameter's value in both directions. A value arriving in showValue opens or closes the box;
 * openChanged sends the matching text to commitValue. m_box points at whichever box was made,
 * while m_disclosure stays null for a plain group, which therefore has no value to show or commit
 * here.
 */
#include "qruvparametergroup.h"

#include "qruvdisclosuregroupbox.h"
#include "uiparammodelparameter.h"
#include "uiparammodelsettings.h"

#include <QFormLayout>
#include <QGroupBox>

namespace pm = ui::param::model;

const QString QRUVParameterGroup::sRuvGroupOpen = QString::fromLatin1(pm::kGroupOpenValue);
const QString QRUVParameterGroup::sRuvGroupClosed = QString::fromLatin1(pm::kGroupClosedValue);

QRUVParameterGroup::QRUVParameterGroup(pm::Parameter& parameter,
                                       const ui::param::def::IUIContext* context, QWidget* parent)
    : QRUVParameter(parameter, context, parent)
{
    if (pm::isDisclosureGroup(parameter.definition())) {
        m_disclosure = new QRUVDisclosureGroupBox(parameter.label(), this);
        m_box = m_disclosure;
    } else {
        m_box = new QGroupBox(parameter.label(), this);
    }
    m_box->setObjectName(parameter.name() + QStringLiteral("_group"));
    m_members = new QFormLayout(m_box);
    m_members->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_box->setVisible(!parameter.children().isEmpty());
    setField(m_box);
    refresh();
    // Connected after refresh(), so opening or closing the box during that call commits nothing.
    if (m_disclosure) {
        connect(m_disclosure, &QRUVDisclosureGroupBox::openChanged, this,
                [this](bool open) { commitValue(open ? sRuvGroupOpen : sRuvGroupClosed); });
    }
}

QRUVParameterGroup::~QRUVParameterGroup() = default;

bool QRUVParameterGroup::isOpen() const
{
    return !m_disclosure || m_disclosure->isOpen();
}

void QRUVParameterGroup::showValue(const QString& value)
{
    // Any text other than the closed value opens the box, so an unknown value leaves the members
    // in view.
    if (m_disclosure)
        m_disclosure->setIsOpen(value != sRuvGroupClosed);
}
