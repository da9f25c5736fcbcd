#pragma once
// Engine features inside ruvobjects.RUVFeature wrappers, reached through the
// object layout of the module's own C type.

#include <Python.h>

#include <ruv/v1_1/ifeature.h>

namespace ruvpy {

// The wrapper type that ruvobjects publishes, or null with the import's error
// pending. The type object lives in the extension module, which stays loaded
// for the life of the process (also when Python is started anew): it is
// looked up once.
PyTypeObject* featureWrapperType();
// The object is a wrapper of that C type; leaves no error when the module
// cannot be imported.
bool isFeatureWrapper(PyObject* object);
// The feature a wrapper reaches; null when it holds none or is no wrapper.
ruv::v1_1::IFeature* wrappedFeature(PyObject* wrapper);
// Takes the feature out of a wrapper, leaving the wrapper without one; null
// when it holds none or is no wrapper.
ruv::v1_1::IFeature* takeFeature(PyObject* wrapper);
// A wrapper that borrows its feature from the engine lets go of it: a later
// use raises the module's "holds no feature" error instead of reaching a
// feature the engine may have freed. A wrapper that owns its feature keeps it.
void letGoOfFeature(PyObject* wrapper);

} // namespace ruvpy
