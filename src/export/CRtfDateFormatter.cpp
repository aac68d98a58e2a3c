#include "export/CRtfDateFormatter.h"

#include "export/EscapeRtfText.h"

#include <chrono>
#include <ctime>
#include <cwchar>

namespace quorvane
{
namespace
{
// Wide characters are UTF-32 here; a character beyond the basic plane takes a surrogate pair.
std::string ToRtf(std::wstring_view text)
{
    std::string out;
    for (const wchar_t c : text)
    {
        const auto cp = static_cast<char32_t>(c);
        if (cp < 0x10000)
        {
            AppendRtfUnit(out, static_cast<char16_t>(cp));
        }
        else
        {
            AppendRtfUnit(out, static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            AppendRtfUnit(out, static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
    }
    return out;
}
} // namespace

CRtfDateFormatter::CRtfDateFormatter()
{
    // The user's LC_TIME (LC_ALL, LC_TIME, LANG); a locale that is not installed falls back to C.
    m_locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (m_locale == static_cast<locale_t>(nullptr))
        m_locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
}

CRtfDateFormatter::~CRtfDateFormatter()
{
    if (m_locale != static_cast<locale_t>(nullptr))
        freelocale(m_locale);
}

std::string CRtfDateFormatter::FormatDate(const DateTime& date) const
{
    using namespace std::chrono;
    // The calendar's years end at 32767; a larger one would wrap around to another year.
    if (date.year > static_cast<int>(year::max()))
        return {};
    const year_month_day ymd{year{date.year}, month{date.month}, day{date.day}};
    if (!ymd.ok())
        return {};
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    // The day of the week follows from the date; a stored one may be stale or missing.
    tm.tm_wday = static_cast<int>(weekday{sys_days{ymd}}.c_encoding());

    wchar_t buffer[128];
    const locale_t previous = uselocale(m_locale);
    const std::size_t length = std::wcsftime(buffer, std::size(buffer), L"%a, %b %d %Y", &tm);
    uselocale(previous);
    return ToRtf(std::wstring_view(buffer, length));
}

std::string CRtfDateFormatter::FormatTime(const DateTime& time) const
{
    if (time.hour > 23 || time.minute > 59)
        return {};
    std::tm tm{};
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;

    wchar_t designator[64];
    const locale_t previous = uselocale(m_locale);
    const std::size_t length = std::wcsftime(designator, std::size(designator), L"%p", &tm);
    uselocale(previous);

    const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
    std::string out = std::to_string(hour);
    out += time.minute < 10 ? ":0" : ":";
    out += std::to_string(time.minute);
    // Locales without an AM/PM designator get no trailing blank.
    if (length > 0)
    {
        out += ' ';
        out += ToRtf(std::wstring_view(designator, length));
    }
    return out;
}
} // namespace quorvane
