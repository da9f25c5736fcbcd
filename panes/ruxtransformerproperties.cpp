#include "ruxtransformerproperties.h"

#include "uiparammodelform.h"

RuxTransformerProperties::RuxTransformerProperties(bool forNewDialog, QWidget* parent)
    : RuxTransformerProperties(new ui::param::model::Form(ui::param::def::Form{}), forNewDialog,
                               parent)
{
}

RuxTransformerProperties::RuxTransformerProperties(ui::param::model::Form* form, bool forNewDialog,
                                                   QWidget* parent)
    : QRUVQueryView(*form, parent)
{
    (void)forNewDialog;
    form->setParent(this);
}

RuxTransformerProperties::~RuxTransformerProperties() = default;

void RuxTransformerProperties::setInfo(const ui::xform::def::TransformerInfo& info)
{
    m_info = info;
}

void RuxTransformerProperties::updateInfo(ui::xform::def::TransformerInfo& info) const
{
    info.categories = m_info.categories;
    info.aliases = m_info.aliases;
    info.comments = m_info.comments;
}

QString RuxTransformerProperties::getWarningMessage() const
{
    return QString();
}

int RuxTransformerProperties::endOperation(bool& invalid)
{
    (void)invalid;
    return 1;
}

bool PackageNameValidateFunc::operator()(const QString& text, QString& message) const
{
    (void)text;
    (void)message;
    return true;
}
