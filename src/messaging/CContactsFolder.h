#pragma once

#include "messaging/CDispatchObject.h"

#include <string>

namespace quorvane
{
// The calendar bridge's contacts folder: its Items are the cards of the vCard folder.
class CContactsFolder : public CDispatchObject
{
public:
    explicit CContactsFolder(std::string folder);
};
} // namespace quorvane
