#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvane
{
// A 64-bit digest of a file's content, to tell a changed content from the same one (never a guard against
// someone choosing the bytes). Four lanes of 8-byte words keep the multiplier busy, several times faster
// than a byte at a time. Add takes whole blocks; Finish the last bytes, fewer than a block.
class CContentDigest
{
public:
    static constexpr std::size_t BLOCK = 32;

    void Add(std::string_view blocks);
    std::uint64_t Finish(std::string_view tail);

private:
    std::uint64_t m_lanes[4] = {0x9E3779B185EBCA87ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                                0x85EBCA77C2B2AE63ULL};
    std::uint64_t m_length = 0;
};
} // namespace quorvane
