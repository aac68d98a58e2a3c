#pragma once

#include "messaging/CDispatchObject.h"
#include "messaging/CMessagingConfig.h"
#include "messaging/CalendarRequest.h"

#include <memory>

namespace quorvane
{
// A task or appointment item of the calendar bridge. Its properties and collections fill in a request;
// Send mails it through the sendmail program when direct sending is on. Otherwise a task's Send answers
// 4096, so the caller saves it, and a meeting request, which is not saved by its caller, goes into the
// outbox at once. Save puts the request into the outbox.
class CRequestItem : public CDispatchObject
{
public:
    CRequestItem(CalendarRequest::Kind kind, std::shared_ptr<const CMessagingConfig> config);

    // Answered by a task's Send while direct sending is off.
    static constexpr std::int32_t SEND_DEFERRED = 4096;

private:
    DispatchStatus Send();
    DispatchStatus Save();

    std::shared_ptr<CalendarRequest> m_request;
    std::shared_ptr<const CMessagingConfig> m_config;
};
} // namespace quorvane
