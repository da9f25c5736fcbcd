// The bytes of the C heap in use now (glibc's count of allocated blocks, those mapped on
// their own included), for the memory a step leaves allocated: the difference of two counts.
#pragma once

#include <malloc.h>

#include <cstddef>

namespace benchsupport {

inline std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace benchsupport
