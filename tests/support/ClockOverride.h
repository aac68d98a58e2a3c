#pragma once

#include "model/Clock.h"
#include "model/DateTime.h"

namespace quorvane
{
// Stands the program's clock still at a given moment while it lives.
class ClockOverride
{
public:
    explicit ClockOverride(const DateTime& now)
        : m_now(now), m_previous(Clock::SetSource([this] { return m_now; }))
    {
    }
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;
    ~ClockOverride() { Clock::SetSource(std::move(m_previous)); }

    void Set(const DateTime& now) { m_now = now; }

    // 15 December 2026 (a Tuesday) at the given time.
    static DateTime At(int hour, int minute, int second = 0, int millisecond = 0)
    {
        DateTime t;
        t.year = 2026;
        t.month = 12;
        t.dayOfWeek = 2;
        t.day = 15;
        t.hour = static_cast<std::uint16_t>(hour);
        t.minute = static_cast<std::uint16_t>(minute);
        t.second = static_cast<std::uint16_t>(second);
        t.millisecond = static_cast<std::uint16_t>(millisecond);
        return t;
    }

private:
    DateTime m_now;
    Clock::Source m_previous;
};
} // namespace quorvane
