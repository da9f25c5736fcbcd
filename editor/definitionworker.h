// A thread of the window's own for reading definitions and freeing the ones replaced.
#pragma once

#include <QThreadPool>

#include <functional>

#include "transformer.h"

// A definition read on this thread keeps its memory apart from the window's (each thread
// allocates from a heap of its own). Freeing the one an open replaces (milliseconds for a
// large definition) then runs here beside the window showing the new one, instead of before
// it; freed here while the window's thread allocates from the same heap, both would wait on
// that heap's lock. Freeing comes after whatever was given to the thread before.
class DefinitionWorker
{
public:
    DefinitionWorker();
    // Waits for what it was given.
    ~DefinitionWorker();

    // Runs `read` on the worker's thread; the caller waits for its result.
    ui::xform::def::Transformer read(const std::function<ui::xform::def::Transformer()>& read);
    // Frees the definition on the worker's thread.
    void discard(ui::xform::def::Transformer&& definition);

private:
    QThreadPool m_thread;
};
