#pragma once

#include "calendar/CMessagingConfig.h"
#include "calendar/ICalendarService.h"

namespace quorvane
{
// The calendar program of this system: the contacts folder of vCard files, and requests that leave as
// iCalendar mail through the sendmail program when direct sending is on, or else are kept in the outbox
// (the configuration is told where).
class CCalendarService : public ICalendarService
{
public:
    explicit CCalendarService(CMessagingConfig config);

    ResultOf<std::shared_ptr<IContactsFolder>> Contacts() override;
    Result SendTaskRequest(const CalendarRequest& task) override;
    Result SendMeetingRequest(const CalendarRequest& meeting) override;

private:
    Result Deliver(CalendarRequest request, CalendarRequest::Kind kind) const;

    CMessagingConfig m_config;
};
} // namespace quorvane
