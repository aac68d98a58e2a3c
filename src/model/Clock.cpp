/*
 * Gives the current time from an installed source, or from the system clock in local time when
 * none is set. SetSource returns the source it replaces, so a caller can put it back; an empty one
 * restores the system clock.
 */
#include "model/Clock.h"

#include <ctime>
#include <utility>

namespace quorvane
{
namespace
{
Clock::Source& InstalledSource()
{
    static Clock::Source source;
    return source;
}
} // namespace

DateTime Clock::Now()
{
    const Source& source = InstalledSource();
    return source ? source() : SystemNow();
}

Clock::Source Clock::SetSource(Source source)
{
    return std::exchange(InstalledSource(), std::move(source));
}

DateTime Clock::SystemNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    DateTime now;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    now.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    now.month = static_cast<std::uint16_t>(local.tm_mon + 1);
    now.dayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
    now.day = static_cast<std::uint16_t>(local.tm_mday);
    now.hour = static_cast<std::uint16_t>(local.tm_hour);
    now.minute = static_cast<std::uint16_t>(local.tm_min);
    now.second = static_cast<std::uint16_t>(local.tm_sec);
    now.millisecond = static_cast<std::uint16_t>(ts.tv_nsec / 1000000);
    return now;
}
} // namespace quorvane
