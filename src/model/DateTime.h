#pragma once

#include <cstdint>

namespace quorvane
{
// A local date and time in eight unsigned 16-bit fields; the meeting file stores some of them as Words.
struct DateTime
{
    std::uint16_t year = 0;
    std::uint16_t month = 0;     // 1-12
    std::uint16_t dayOfWeek = 0; // 0 = Sunday ... 6 = Saturday
    std::uint16_t day = 0;       // 1-31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;

    bool operator==(const DateTime&) const = default;
};
} // namespace quorvane
