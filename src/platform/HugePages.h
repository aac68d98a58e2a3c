#pragma once

#include <cstddef>

namespace quorvane
{
// Filling a buffer of a hundred megabytes touches every page of it once; asking for huge pages lets that
// cost a few hundred page faults instead of tens of thousands.
class HugePages
{
public:
    // Advises the whole huge pages inside [data, data + size); where the system does not offer them
    // nothing changes.
    static void Advise(char* data, std::size_t size);
};
} // namespace quorvane
