#include "messaging/CRequestMessage.h"

#include "messaging/CITipRequest.h"
#include "messaging/CMessagingConfig.h"
#include "messaging/CMimeMessage.h"
#include "messaging/MailHeader.h"
#include "messaging/RtfPlainText.h"

#include <algorithm>

namespace quorvane
{
ResultOf<RequestFiles> CRequestMessage::Build(const CalendarRequest& request, const CMessagingConfig& config,
                                              std::time_t now)
{
    const ResultOf<std::string> organizer = config.Organizer();
    if (!organizer)
        return organizer.GetFailure();
    std::vector<std::string> attendees;
    for (const std::string& recipient : request.recipients)
    {
        ResultOf<std::string> address = RecipientAddress(recipient);
        if (!address)
            return address.GetFailure();
        if (!address.Value().empty() && std::ranges::find(attendees, address.Value()) == attendees.end())
            attendees.push_back(std::move(address).Value());
    }
    // The description is what the discussion says, not its RTF source; the source itself travels as the
    // attachment when the discussion holds a picture.
    const CalendarRequest described{request.kind,     request.subject,    RtfPlainText(request.body),
                                    request.location, request.start,      request.durationMinutes,
                                    request.due,      request.recipients, {}};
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
    mail.messageId = uid.substr(0, uid.find('@')) + "." + std::to_string(now) + "@" +
                     organizer.Value().substr(organizer.Value().rfind('@') + 1);
    return RequestFiles{std::move(calendar).Value(), mail.Compose()};
}
} // namespace quorvane
