#pragma once

#include "messaging/CDispatchObject.h"
#include "messaging/ContactCard.h"

#include <string>
#include <vector>

namespace quorvane
{
// The items of the contacts folder: Find with a filter answers the first matching card, FindNext the
// following ones, nothing after the last. The folder is read again at every Find, so cards added
// meanwhile are found.
class CContactItems : public CDispatchObject
{
public:
    explicit CContactItems(std::string folder);

private:
    DispatchValue Next();

    std::string m_folder;
    std::vector<ContactCard> m_found;
    std::size_t m_next = 0;
};
} // namespace quorvane
