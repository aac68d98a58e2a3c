#pragma once

#include "calendar/CalendarRequest.h"
#include "model/Result.h"

#include <memory>

namespace quorvane
{
class IContactsFolder;

// The user's calendar program as the automation object drives it: its contacts, and the requests it
// delivers. A failure says why a request went nowhere.
class ICalendarService
{
public:
    virtual ~ICalendarService() = default;

    virtual ResultOf<std::shared_ptr<IContactsFolder>> Contacts() = 0;
    // A task request to the task's recipients.
    virtual Result SendTaskRequest(const CalendarRequest& task) = 0;
    // A meeting request to the meeting's recipients.
    virtual Result SendMeetingRequest(const CalendarRequest& meeting) = 0;
};
} // namespace quorvane
