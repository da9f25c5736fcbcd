// Makes the global operator new of the test program fail on demand.
#pragma once

#include <cstddef>

// While alive, the allocation after `successfulAllocations` more allocations through operator
// new throws std::bad_alloc (only once).
class ScopedAllocationFailure
{
public:
    explicit ScopedAllocationFailure(std::size_t successfulAllocations);
    ~ScopedAllocationFailure();
    ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};
