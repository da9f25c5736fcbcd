#pragma once

#include <QLabel>

// A label of the RUV widgets. Widgets whose margins count when labels are lined
// up with the text beside them (for example a selectable row with its own
// margins) carry the dynamic property named kAffectsAlignmentPropName set to
// true; affectsAlignment() reads it.
class QRUVLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr const char* kAffectsAlignmentPropName = "ruvAffectsAlignment";

    using QLabel::QLabel;

    static bool affectsAlignment(const QWidget* widget)
    {
        return widget && widget->property(kAffectsAlignmentPropName).toBool();
    }
};
