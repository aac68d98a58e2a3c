#include "platform/KeepFreedMemory.h"

#include <malloc.h>

namespace quorvane
{
void KeepFreedMemory()
{
    // Blocks below 32 MB come from the heap and are reused there; the heap's free top is given back only
    // beyond 64 MB.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
} // namespace quorvane
