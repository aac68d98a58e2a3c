/*
 * Narrows a buffer to the 2 MB blocks lying wholly inside it and passes just those to madvise.
 */
#include "platform/HugePages.h"

#include <cstdint>
#include <sys/mman.h>

namespace quorvane
{
void HugePages::Advise(char* data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t HUGE_PAGE = 2u << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // A buffer from 3 MB to 9 MB gives 4 MB to 8 MB.
    const std::uintptr_t begin = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t end = (start + size) & ~(HUGE_PAGE - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}
} // namespace quorvane
