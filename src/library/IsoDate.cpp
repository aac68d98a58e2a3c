/*
 * Writes dates as zero-padded text: 5 March 2026 at 9:07 gives "2026-03-05 09:07", the time part
 * bringing its own leading blank.
 */
#include "library/IsoDate.h"

#include <cstdio>

namespace quorvane
{
std::string IsoDate(const DateTime& date)
{
    char text[24];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned{date.year}, unsigned{date.month},
                  unsigned{date.day});
    return text;
}

std::string IsoDateTime(const DateTime& date)
{
    char text[16];
    std::snprintf(text, sizeof text, " %02u:%02u", unsigned{date.hour}, unsigned{date.minute});
    return IsoDate(date) + text;
}
} // namespace quorvane
