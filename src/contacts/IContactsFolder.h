#pragma once

#include "contacts/ContactCard.h"
#include "model/Result.h"

#include <string_view>
#include <vector>

namespace quorvane
{
// The contacts of the user's calendar program, searched by the contacts chooser.
class IContactsFolder
{
public:
    virtual ~IContactsFolder() = default;

    // The cards that a contacts filter finds ([LastName] = "smith" or [FullName] = "smith"), in the
    // folder's order; a failure when the filter cannot be read.
    virtual ResultOf<std::vector<ContactCard>> Find(std::string_view filter) = 0;
};
} // namespace quorvane
