#pragma once

#include "messaging/CalendarRequest.h"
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
    // The iCalendar text; stamp is the moment of sending. The UID depends only on the request's kind,
    // subject and date (and, for a task, its attendee), so sending the same request again updates it.
    static ResultOf<std::string> Build(const CalendarRequest& request, const std::string& organizer,
                                       const std::vector<std::string>& attendees, std::time_t stamp);

    static std::string Uid(const CalendarRequest& request, const std::vector<std::string>& attendees);
};
} // namespace quorvane
