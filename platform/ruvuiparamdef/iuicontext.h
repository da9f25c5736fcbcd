// The context a parameter form asks about its surroundings: the file it belongs to, the user
// parameters of the definition, the attributes a parameter may choose from. Every operation
// has a default answer; hosts override the ones they can answer.
#pragma once

#include <QList>
#include <QString>

#include "parameter.h"

namespace ruw {

// One attribute definition: its name, its type and two further texts.
struct AttributeDef
{
    QString name;
    QString type;
    QString textA;
    QString textB;
};

} // namespace ruw

namespace ui::param::def {

class IUIContext
{
public:
    virtual ~IUIContext() = default;

    // The path of the file the form belongs to; empty by default.
    virtual QString filename() const { return QString(); }
    // The user parameters of the definition; none (null) by default.
    virtual const Form* getUserParameters() const { return nullptr; }
    // The attributes offered wherever a form asks for attributes; none by default.
    virtual QList<ruw::AttributeDef> getAttributeList() const { return {}; }
    // The attributes offered to one parameter, appended to `attributes`; false (and nothing
    // appended) by default.
    virtual bool getAttributeList(const QString& name, const Parameter& parameter,
                                  QList<ruw::AttributeDef>& attributes) const
    {
        (void)name;
        (void)parameter;
        (void)attributes;
        return false;
    }
};

} // namespace ui::param::def
