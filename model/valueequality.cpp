#include "valueequality.h"

#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QVariant>

#include <cmath>

namespace ui::fields {
namespace {

bool isNaN(const QVariant& v)
{
    const int id = v.metaType().id();
    return (id == QMetaType::Double || id == QMetaType::Float) && std::isnan(v.toDouble());
}

template <class Map>
bool sameMap(const Map& a, const Map& b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.cend() || !sameValue(it.value(), other.value()))
            return false;
    }
    return true;
}

} // namespace

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (isNaN(a) || isNaN(b))
        return isNaN(a) && isNaN(b);
    const int id = a.metaType().id();
    if (id == b.metaType().id()) {
        if (id == QMetaType::QVariantList)
            return sameValue(a.toList(), b.toList());
        if (id == QMetaType::QVariantMap)
            return sameMap(a.toMap(), b.toMap());
        if (id == QMetaType::QVariantHash)
            return sameMap(a.toHash(), b.toHash());
    }
    return a == b;
}

} // namespace ui::fields
