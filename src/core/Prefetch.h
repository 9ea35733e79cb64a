#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace core {

// Asks the processor to bring in the memory at `address` ahead of its use. A
// table's chain of blocks is followed one block header at a time, each read
// waiting on the one before; naming the blocks that usually come next lets
// their loads overlap. A wrong guess costs nothing but the hint, and an
// address not mapped yet is simply ignored.
inline void prefetch(const void *address)
{
#if defined(_MSC_VER) && !defined(__clang__)
    _mm_prefetch(static_cast<const char *>(address), _MM_HINT_T0);
#else
    __builtin_prefetch(address);
#endif
}

}  // namespace core
