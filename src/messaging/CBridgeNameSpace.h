#pragma once

#include "messaging/CDispatchObject.h"

#include <string>

namespace quorvane
{
// The namespace of the calendar bridge: its one default folder is the contacts folder.
class CBridgeNameSpace : public CDispatchObject
{
public:
    explicit CBridgeNameSpace(std::string contactsFolder);
};
} // namespace quorvane
