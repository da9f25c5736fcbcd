/*
 * Replaces the global operator new and delete with malloc and free, so that a scoped object can
 * make one chosen allocation on its thread throw std::bad_alloc.
 */
#include "allocation_failure.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long g_allocationsLeft = -1; // -1: never fail
}

ScopedAllocationFailure::ScopedAllocationFailure(std::size_t successfulAllocations)
{
    g_allocationsLeft = static_cast<long>(successfulAllocations);
}

ScopedAllocationFailure::~ScopedAllocationFailure()
{
    g_allocationsLeft = -1;
}

void* operator new(std::size_t size)
{
    if (g_allocationsLeft == 0) {
        // Switched off before throwing: given 2, the third allocation fails and the fourth works
        // again.
        g_allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (g_allocationsLeft > 0)
        --g_allocationsLeft;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
