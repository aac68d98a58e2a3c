#pragma once

#include "mail/MailAttachment.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace quorvane
{
// A task or meeting request as the automation object filled it in, before it is sent or saved.
struct CalendarRequest
{
    enum class Kind
    {
        Task,
        Meeting
    };

    Kind kind = Kind::Task;
    std::string subject;
    std::string body;
    std::string location;
    std::time_t start = 0; // a meeting's start
    std::int32_t durationMinutes = 0;
    std::time_t due = 0;                 // a task's due date (its local date counts)
    std::vector<std::string> recipients; // the texts as added
    std::vector<MailAttachment> attachments;
    // What calendars know the request by: the same UID with a higher SEQUENCE updates it. An empty UID
    // is made from the request itself.
    std::string uid;
    std::int32_t sequence = 0;
};
} // namespace quorvane
