#pragma once

#include "messaging/CDispatchObject.h"
#include "messaging/CalendarRequest.h"

#include <memory>

namespace quorvane
{
// The recipients of a request item: Add takes one recipient text and answers the recipient.
class CRecipients : public CDispatchObject
{
public:
    explicit CRecipients(std::shared_ptr<CalendarRequest> request);
};
} // namespace quorvane
