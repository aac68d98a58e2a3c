#pragma once

#include "model/Clock.h"
#include "model/DateTime.h"

// Stands the program's clock still at a given moment while it lives.
class ClockOverride
{
public:
    explicit ClockOverride(const quorvane::DateTime& now)
        : m_now(now), m_previous(quorvane::Clock::SetSource([this] { return m_now; }))
    {
    }
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;
    ~ClockOverride() { quorvane::Clock::SetSource(std::move(m_previous)); }

    void Set(const quorvane::DateTime& now) { m_now = now; }

    // 15 December 2026 (a Tuesday) at the given time.
    static quorvane::DateTime At(int hour, int minute, int second = 0, int millisecond = 0)
    {
        quorvane::DateTime t;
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
    quorvane::DateTime m_now;
    quorvane::Clock::Source m_previous;
};
