#pragma once

#include "messaging/CDispatchObject.h"
#include "messaging/CalendarRequest.h"

#include <memory>

namespace quorvane
{
// The attachments of a request item: Add with the source path, the type (1, a copy), the position and
// the display name reads the file at once, so it may be deleted afterwards.
class CAttachments : public CDispatchObject
{
public:
    explicit CAttachments(std::shared_ptr<CalendarRequest> request);

    // Larger files are refused rather than mailed.
    static constexpr std::size_t MAX_SIZE = 64 * 1024 * 1024;
};
} // namespace quorvane
