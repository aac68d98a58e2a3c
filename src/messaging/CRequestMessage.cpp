#include "messaging/CRequestMessage.h"

#include "messaging/CITipRequest.h"
#include "messaging/CMessagingConfig.h"
#include "messaging/CMimeMessage.h"
#include "messaging/MailHeader.h"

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
    ResultOf<std::string> calendar = CITipRequest::Build(request, organizer.Value(), attendees, now);
    if (!calendar)
        return calendar.GetFailure();

    CMimeMessage mail;
    mail.from = organizer.Value();
    mail.to = attendees;
    mail.subject = request.subject;
    mail.text = request.body;
    mail.calendar = calendar.Value();
    mail.attachments = request.attachments;
    mail.date = now;
    const std::string uid = CITipRequest::Uid(request, attendees);
    mail.messageId = uid.substr(0, uid.find('@')) + "." + std::to_string(now) + "@" +
                     organizer.Value().substr(organizer.Value().rfind('@') + 1);
    return RequestFiles{std::move(calendar).Value(), mail.Compose()};
}
} // namespace quorvane
