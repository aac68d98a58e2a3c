#pragma once

#include "calendar/CalendarRequest.h"
#include "mail/RequestFiles.h"
#include "model/Result.h"

#include <ctime>
#include <string>

namespace quorvane
{
class CMessagingConfig;

// Turns a request into its iCalendar message and its mail, from the organizer of the configuration to
// the recipients that mail can reach. Used alike for sending, for the outbox and by the command-line tool.
class CRequestMessage
{
public:
    static ResultOf<RequestFiles> Build(const CalendarRequest& request, const CMessagingConfig& config,
                                        std::time_t now);
};
} // namespace quorvane
