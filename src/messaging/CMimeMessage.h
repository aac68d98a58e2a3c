#pragma once

#include "messaging/CalendarRequest.h"

#include <ctime>
#include <string>
#include <vector>

namespace quorvane
{
// A request mail: headers built safely (MailHeader), a text part with the body, the iCalendar part
// (text/calendar; method=REQUEST) and the attachments, each part in base64.
class CMimeMessage
{
public:
    std::string from;
    std::vector<std::string> to; // checked addresses
    std::string subject;
    std::string text;
    std::string calendar;
    std::vector<MailAttachment> attachments;
    std::time_t date = 0;
    std::string messageId; // without the angle brackets

    std::string Compose() const;
};
} // namespace quorvane
