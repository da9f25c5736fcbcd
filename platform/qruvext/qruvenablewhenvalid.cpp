/*
 * Copies a validator's validity to a widget's enabled state, once at construction and again on
 * each validityChanged.
 */
#include "qruvenablewhenvalid.h"

#include "uiparammodelvalidator.h"

#include <QWidget>

QRUVEnableWhenValid::QRUVEnableWhenValid(QWidget* widget, ui::param::model::Validator* validator)
    : QObject(widget)
    , m_widget(widget)
    , m_validator(validator)
{
    // With either one null nothing is connected and the widget's enabled state is left alone.
    if (!widget || !validator)
        return;
    connect(validator, &ui::param::model::Validator::validityChanged, this,
            &QRUVEnableWhenValid::apply);
    apply();
}

QRUVEnableWhenValid::~QRUVEnableWhenValid() = default;

ui::param::model::Validator* QRUVEnableWhenValid::validator() const
{
    return m_validator;
}

void QRUVEnableWhenValid::apply()
{
    if (m_widget && m_validator)
        m_widget->setEnabled(m_validator->isValid());
}
