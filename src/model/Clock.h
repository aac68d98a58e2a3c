#pragma once

#include "model/DateTime.h"

#include <functional>

namespace quorvane
{
// "Now" for the whole program. Tests replace the source so they can stand at any moment (23:40, say).
class Clock
{
public:
    using Source = std::function<DateTime()>;

    // The current local time, from the installed source (the system clock by default).
    static DateTime Now();

    // Installs a new source and returns the previous one; an empty source restores the system clock.
    static Source SetSource(Source source);

    // The system's local time, whatever source is installed.
    static DateTime SystemNow();
};
} // namespace quorvane
