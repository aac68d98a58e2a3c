#pragma once

#include "mail/MailAttachment.h"
#include "mail/MailHeader.h"

#include <ctime>
#include <string>
#include <vector>

namespace quorvane
{
// A request mail: headers built safely (MailHeader); the text with the body and the iCalendar part
// (text/calendar; method=REQUEST) as two forms of one content (multipart/alternative), and, when there
// are attachments, that together with them in multipart/mixed. Every part is in base64.
class CMimeMessage
{
public:
    Mailbox from;
    std::vector<Mailbox> to; // checked addresses
    std::string subject;
    std::string text;
    std::string calendar;
    std::vector<MailAttachment> attachments;
    std::time_t date = 0;
    std::string messageId; // without the angle brackets

    std::string Compose() const;
};
} // namespace quorvane
