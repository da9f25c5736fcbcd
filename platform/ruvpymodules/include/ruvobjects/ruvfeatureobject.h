#pragma once
// The layout of ruvobjects.RUVFeature objects, shared by the module and the
// libraries that take features out of them.

#include <Python.h>

#include <ruv/v1_1/ifeature.h>

struct RUVFeatureObject {
    PyObject_HEAD
    // The holder of the wrapped feature (first field after the header);
    // null once the feature was taken out.
    ruv::internal::_v0::Feature* holder;
    // The wrapper deletes the feature when it goes.
    bool ownsFeature;
};

// The module publishes its RUVFeature type object in a capsule of this name
// (module attribute "_RUVFeature_type"), so that a library can check an
// object's C type before it reads the fields above.
inline constexpr char kRUVFeatureTypeCapsule[] = "ruvobjects._RUVFeature_type";

// The RUVFeature type, or null (with a Python error set) when the module
// cannot be imported. Needs the GIL.
inline PyTypeObject* ruvFeatureType()
{
    return static_cast<PyTypeObject*>(PyCapsule_Import(kRUVFeatureTypeCapsule, 0));
}
