#pragma once

#include "messaging/CDispatchObject.h"
#include "messaging/CMessagingConfig.h"

#include <memory>

namespace quorvane
{
// The calendar bridge's application object: the contacts folder of vCard files (GetNameSpace, then the
// default folder) and new task and appointment items (CreateItem) that leave as iCalendar mail.
class CBridgeApplication : public CDispatchObject
{
public:
    explicit CBridgeApplication(CMessagingConfig config);

    // The server that the automation object starts.
    static std::shared_ptr<IDispatchObject> Start(const CMessagingConfig& config);

private:
    std::shared_ptr<const CMessagingConfig> m_config;
};
} // namespace quorvane
