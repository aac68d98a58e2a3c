#include "calendar/CRequestMessage.h"

#include "calendar/CITipRequest.h"
#include "calendar/CMessagingConfig.h"
#include "mail/CMimeMessage.h"
#include "mail/MailHeader.h"
#include "messaging/RtfPlainText.h"

#include <algorithm>
#include <atomic>

namespace quorvane
{
ResultOf<RequestFiles> CRequestMessage::Build(const CalendarRequest& request, const CMessagingConfig& config,
                                              std::time_t now)
{
    const ResultOf<Mailbox> organizer = config.Organizer();
    if (!organizer)
        return organizer.GetFailure();
    std::vector<Mailbox> attendees;
    for (const std::string& recipient : request.recipients)
    {
        ResultOf<Mailbox> mailbox = RecipientMailbox(recipient);
        if (!mailbox)
            return mailbox.GetFailure();
        const std::string& address = mailbox.Value().address;
        if (!address.empty() && std::ranges::none_of(attendees, [&address](const Mailbox& attendee)
                                                     { return attendee.address == address; }))
            attendees.push_back(std::move(mailbox).Value());
    }
    // The description is what the discussion says, not its RTF source; the source itself travels as the
    // attachment when the discussion holds a picture.
    CalendarRequest described = request;
    described.body = RtfPlainText(request.body);
    described.attachments.clear();
    ResultOf<std::string> calendar = CITipRequest::Build(described, organizer.Value(), attendees, now);
    if (!calendar)
        return calendar.GetFailure();

    CMimeMessage mail;
    mail.from = organizer.Value();
    mail.to = attendees;
    mail.subject = request.subject;
    mail.text = described.body;
    mail.calendar = calendar.Value();
    mail.attachments = request.attachments;
    mail.date = now;
    const std::string uid = CITipRequest::Uid(request, attendees);
    const std::string& from = organizer.Value().address;
    // The requests of one command share their UID and moment, so a count tells their mails apart.
    static std::atomic<unsigned> made{0};
    mail.messageId = uid.substr(0, uid.find('@')) + "." + std::to_string(now) + "." + std::to_string(++made) +
                     "@" + from.substr(from.rfind('@') + 1);
    return RequestFiles{std::move(calendar).Value(), mail.Compose()};
}
} // namespace quorvane
