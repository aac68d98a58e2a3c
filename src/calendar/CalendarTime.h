#pragma once

#include "model/DateTime.h"

#include <ctime>

namespace quorvane
{
// A local date and time as calendar time; the platform decides whether daylight saving applies.
inline std::time_t ToCalendarTime(const DateTime& moment)
{
    std::tm local{};
    local.tm_year = moment.year - 1900;
    local.tm_mon = moment.month - 1;
    local.tm_mday = moment.day;
    local.tm_hour = moment.hour;
    local.tm_min = moment.minute;
    local.tm_sec = moment.second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}
} // namespace quorvane
