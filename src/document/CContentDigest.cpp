/*
 * Folds content into four lanes, 32 bytes at a time, then merges the lanes, the total length and
 * the leftover bytes into one 64-bit value. The Add calls, in content order, come before Finish.
 */
#include "document/CContentDigest.h"

#include <bit>
#include <cstring>

namespace quorvane
{
namespace
{
constexpr std::uint64_t PRIME1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t PRIME2 = 0xC2B2AE3D27D4EB4FULL;

std::uint64_t Round(std::uint64_t lane, std::uint64_t word)
{
    return std::rotl(lane + word * PRIME2, 31) * PRIME1;
}

std::uint64_t WordAt(const char* bytes)
{
    std::uint64_t word = 0;
    // Copied because the bytes may not be aligned for a 64-bit read; the word takes the machine's
    // byte order.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
} // namespace

void CContentDigest::Add(std::string_view blocks)
{
    const char* at = blocks.data();
    for (std::size_t left = blocks.size() / BLOCK; left > 0; --left, at += BLOCK)
    {
        m_lanes[0] = Round(m_lanes[0], WordAt(at));
        m_lanes[1] = Round(m_lanes[1], WordAt(at + 8));
        m_lanes[2] = Round(m_lanes[2], WordAt(at + 16));
        m_lanes[3] = Round(m_lanes[3], WordAt(at + 24));
    }
    m_length += blocks.size();
}

std::uint64_t CContentDigest::Finish(std::string_view tail)
{
    // Each lane is rotated differently, so two lanes trading values still change the sum.
    std::uint64_t digest = std::rotl(m_lanes[0], 1) + std::rotl(m_lanes[1], 7) + std::rotl(m_lanes[2], 12) +
                           std::rotl(m_lanes[3], 18);
    digest = Round(digest, m_length + tail.size());
    for (const char c : tail)
        digest = Round(digest, static_cast<unsigned char>(c));
    // Spread the last round over every bit.
    digest ^= digest >> 33;
    digest *= PRIME2;
    digest ^= digest >> 29;
    return digest;
}
} // namespace quorvane
