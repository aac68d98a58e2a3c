#pragma once

#include "contacts/IContactsFolder.h"

#include <memory>
#include <string>

namespace quorvane
{
class CVCardIndex;

// The contacts folder of vCard files. Every Find brings the folder's index up to date, so cards added
// meanwhile are found.
class CVCardContacts : public IContactsFolder
{
public:
    explicit CVCardContacts(const std::string& folder);

    ResultOf<std::vector<ContactCard>> Find(std::string_view filter) override;

private:
    std::shared_ptr<CVCardIndex> m_index;
};
} // namespace quorvane
