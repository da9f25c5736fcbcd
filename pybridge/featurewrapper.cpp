/*
 * Reads and changes the engine feature inside a Python wrapper directly through the wrapper's C
 * struct. The functions that take an object go through asWrapper, which casts it only after a type
 * check. The type is kept in knownType on the first successful lookup; a failed one leaves it
 * null, so the next call tries again.
 */
#include "featurewrapper.h"

#include <ruvobjects/ruvfeatureobject.h>

namespace ruvpy {
namespace {

PyTypeObject* knownType = nullptr;

RUVFeatureObject* asWrapper(PyObject* object)
{
    if (!object)
        return nullptr;
    if (!knownType) {
        // An error already pending is not the lookup's to clear.
        PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
        PyErr_Fetch(&type, &value, &traceback);
        if (!featureWrapperType())
            PyErr_Clear();
        PyErr_Restore(type, value, traceback);
    }
    // The exact type is compared: an instance of a Python subclass counts as no wrapper.
    return knownType && Py_IS_TYPE(object, knownType) ? reinterpret_cast<RUVFeatureObject*>(object) : nullptr;
}

} // namespace

PyTypeObject* featureWrapperType()
{
    if (!knownType)
        knownType = ruvFeatureType();
    return knownType;
}

bool isFeatureWrapper(PyObject* object) { return asWrapper(object) != nullptr; }

ruv::v1_1::IFeature* wrappedFeature(PyObject* wrapper)
{
    RUVFeatureObject const* w = asWrapper(wrapper);
    return w && w->holder ? w->holder->feature : nullptr;
}

ruv::v1_1::IFeature* takeFeature(PyObject* wrapper)
{
    RUVFeatureObject* w = asWrapper(wrapper);
    if (!w)
        return nullptr;
    ruv::internal::_v0::Feature* holder = w->holder;
    // Detached before the holder is deleted, so the wrapper keeps no dangling pointer.
    w->holder = nullptr;
    ruv::v1_1::IFeature* feature = holder ? holder->feature : nullptr;
    delete holder;
    return feature;
}

void letGoOfFeature(PyObject* wrapper)
{
    RUVFeatureObject* w = asWrapper(wrapper);
    if (w && !w->ownsFeature && w->holder)
        w->holder->feature = nullptr;
}

} // namespace ruvpy
