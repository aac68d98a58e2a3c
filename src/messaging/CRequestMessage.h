#pragma once

#include "messaging/CalendarRequest.h"
#include "model/Result.h"

#include <ctime>
#include <string>

namespace quorvane
{
class CMessagingConfig;

// A request ready to leave: its iCalendar text and the whole mail that carries it.
struct RequestFiles
{
    std::string calendar;
    std::string mail;
};

// Turns a request into its iCalendar message and its mail, from the organizer of the configuration to
// the recipients that mail can reach. Used alike for sending, for the outbox and by the command-line tool.
class CRequestMessage
{
public:
    static ResultOf<RequestFiles> Build(const CalendarRequest& request, const CMessagingConfig& config,
                                        std::time_t now);
};
} // namespace quorvane
