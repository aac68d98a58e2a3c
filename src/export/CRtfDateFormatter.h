#pragma once

#include "model/DateTime.h"

#include <locale.h>
#include <string>

namespace quorvane
{
// Dates and times of the minutes in the user's LC_TIME locale, as RTF text (characters above ASCII as
// \uN? escapes). Dates follow the picture "ddd',' MMM dd yyy" ("Tue, Dec 15 2026" in the C locale),
// times "h':'mm tt" ("9:30 AM"). A date or time that does not exist gives the empty text.
class CRtfDateFormatter
{
public:
    CRtfDateFormatter();
    ~CRtfDateFormatter();
    CRtfDateFormatter(const CRtfDateFormatter&) = delete;
    CRtfDateFormatter& operator=(const CRtfDateFormatter&) = delete;

    std::string FormatDate(const DateTime& date) const;
    std::string FormatTime(const DateTime& time) const;

private:
    locale_t m_locale;
};
} // namespace quorvane
