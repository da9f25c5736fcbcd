/*
 * Looks up translations through Qt under one shared context; a text without a translation comes
 * back unchanged.
 */
#include "ruvlocalizer.h"

#include <QCoreApplication>

namespace ui::core {

QString Localizer::localize(const QString& text)
{
    if (text.isEmpty())
        return text;
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate(kContext, source.constData());
}

}  // namespace ui::core
