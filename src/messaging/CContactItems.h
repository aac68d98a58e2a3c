#pragma once

#include "messaging/CDispatchObject.h"
#include "messaging/ContactCard.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
class CVCardIndex;

// The items of the contacts folder: Find with a filter answers the first matching card, FindNext the
// following ones, nothing after the last. Every Find brings the folder's index up to date, so cards added
// meanwhile are found.
class CContactItems : public CDispatchObject
{
public:
    explicit CContactItems(std::string folder);

private:
    DispatchValue Next();

    std::shared_ptr<CVCardIndex> m_index;
    std::vector<ContactCard> m_found;
    std::size_t m_next = 0;
};
} // namespace quorvane
