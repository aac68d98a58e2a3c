#pragma once

#include "calendar/CalendarRequest.h"
#include "mail/MailHeader.h"
#include "model/Result.h"

#include <ctime>
#include <string>
#include <vector>

namespace quorvane
{
// A request as an iCalendar scheduling message (METHOD:REQUEST): a VTODO for a task, a VEVENT for a
// meeting, from the organizer to the attendees. The message is checked against the scheduling rules
// before it is handed out.
class CITipRequest
{
public:
    // The iCalendar text; stamp is the moment of sending. The UID and SEQUENCE are the request's own
    // when it has a UID, so a request sent again updates what the calendars keep; else Uid().
    static ResultOf<std::string> Build(const CalendarRequest& request, const Mailbox& organizer,
                                       const std::vector<Mailbox>& attendees, std::time_t stamp);

    // The request's UID, or one made of its kind, subject and date (and a task's attendees).
    static std::string Uid(const CalendarRequest& request, const std::vector<Mailbox>& attendees);
};
} // namespace quorvane
