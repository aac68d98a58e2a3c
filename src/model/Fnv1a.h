#pragma once

#include <cstdint>
#include <string_view>

namespace quorvane
{
// The seed of every hash of the program. It is one digit short of FNV's published offset basis, as the
// first calendar UIDs were made; it stays, since UIDs and record names already sent out must not change.
inline constexpr std::uint64_t FNV1A_SEED = 1469598103934665603ULL;

// FNV-1a over bytes: cheap and enough to tell texts apart, never a guard against someone choosing them.
// Passing the result back as the seed goes on over more bytes.
constexpr std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = FNV1A_SEED)
{
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return hash;
}
} // namespace quorvane
