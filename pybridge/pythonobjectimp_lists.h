#pragma once
// The list builder shared by the value handle's conversions.

#include "pythonobjectimp.h"
#include "pythoninterpimp.h"
#include "pyref.h"

// Fills a new list with one converted item per source entry; on failure the
// partly filled list goes and the handle is left empty.
template <typename Source, typename Convert>
bool PythonObjectImp::buildList(Source const& source, Convert convert)
{
    ruvpy::GilBracket gil(interpreter);
    replace(nullptr);
    ruvpy::PyRef list = ruvpy::PyRef::steal(PyList_New(static_cast<Py_ssize_t>(source.entries())));
    if (!list)
        return false;
    for (unsigned i = 0; i < source.entries(); ++i) {
        PythonObjectImp item;
        if (!convert(item, source, i))
            return false;
        // The list takes a reference of its own; the item handle drops its one.
        PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item.takeRef());
        if (PyErr_Occurred())
            return false;
    }
    replace(list.release());
    return true;
}

