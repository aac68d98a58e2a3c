#pragma once

#include "contacts/ContactCard.h"
#include "contacts/IAddressBook.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
class CVCardIndex;

// The address book over the contacts folder of vCard files: a name resolves to the people whose full,
// first or last name or first address begins with it (without regard to case).
class CVCardAddressBook : public IAddressBook
{
public:
    explicit CVCardAddressBook(std::string folder);

    Result Connect() override;
    void Disconnect() override {}
    ResultOf<std::vector<AddressEntry>> ResolveName(const std::string& name, const Picker* picker) override;
    ResultOf<bool> OpenEntry(const std::string& entryId) override;
    ResultOf<std::vector<PropertyValue>> GetProps(const std::string& entryId,
                                                  const std::vector<std::uint32_t>& tags) override;

private:
    const ContactCard* Card(const std::string& entryId) const;

    std::string m_folder;
    std::shared_ptr<CVCardIndex> m_index;
    std::vector<ContactCard> m_matched; // found by the last ResolveName; entry identifiers index it
};
} // namespace quorvane
