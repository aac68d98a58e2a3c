/*
 * Answers name look-ups and property reads from the vCard index shared by everyone using the same
 * folder. ResolveName refreshes that index, copies the matching cards into m_matched and hands out
 * their positions there as entry identifiers. OpenEntry and GetProps turn an identifier back into
 * a card through Card. An identifier therefore holds only until the next ResolveName, which
 * replaces the list.
 */
#include "contacts/CVCardAddressBook.h"

#include "contacts/CVCardIndex.h"

#include <algorithm>
#include <filesystem>

namespace quorvane
{
namespace
{
// No match, or no choice among several: nothing went wrong.
Failure NotFound(const char* text)
{
    return {FailureKind::Refused, text, "Quorvane"};
}

// Which property a tag reads from a card.
const char* PropertyOf(std::uint32_t tag)
{
    switch (tag)
    {
    case PR_BUSINESS_TELEPHONE_NUMBER:
        return "BusinessTelephoneNumber";
    case PR_BUSINESS2_TELEPHONE_NUMBER:
        return "Business2TelephoneNumber";
    case PR_MOBILE_TELEPHONE_NUMBER:
        return "MobileTelephoneNumber";
    case PR_CAR_TELEPHONE_NUMBER:
        return "CarTelephoneNumber";
    case PR_PAGER_TELEPHONE_NUMBER:
        return "PagerNumber";
    case PR_BUSINESS_FAX_NUMBER:
        return "BusinessFaxNumber";
    case PR_HOME_TELEPHONE_NUMBER:
        return "HomeTelephoneNumber";
    case PR_HOME2_TELEPHONE_NUMBER:
        return "Home2TelephoneNumber";
    case PR_HOME_FAX_NUMBER:
        return "HomeFaxNumber";
    case PR_DISPLAY_NAME:
        return "FullName";
    case PR_EMAIL_ADDRESS:
        return "Email1Address";
    // GetProps answers a tag without a property here with an empty value, not with a failure.
    default:
        return nullptr;
    }
}
} // namespace

// m_folder is declared before m_index, so it already holds the path when ForFolder reads it.
CVCardAddressBook::CVCardAddressBook(std::string folder)
    : m_folder(std::move(folder)), m_index(CVCardIndex::ForFolder(m_folder))
{
}

Result CVCardAddressBook::Connect()
{
    std::error_code error;
    if (!std::filesystem::is_directory(m_folder, error))
        return ConnectFailure(Step::Open, "The contacts folder " + m_folder + " is not there.");
    return {};
}

ResultOf<std::vector<AddressEntry>> CVCardAddressBook::ResolveName(const std::string& name,
                                                                   const Picker* picker)
{
    m_index->Refresh();
    std::vector<std::size_t> found;
    for (const char* property : {"FullName", "FirstName", "LastName", "Email1Address"})
        std::ranges::copy(m_index->StartingWith(property, name), std::back_inserter(found));
    // One card can match under several properties, and unique drops only neighbours, so the
    // positions are sorted first: card 4 found by full and first name gives 4, 4 and then a single
    // 4.
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // Cleared even when nothing was found, so identifiers from an earlier look-up stop resolving.
    m_matched.clear();
    std::vector<AddressEntry> entries;
    for (const std::size_t at : found)
    {
        // A copy, so a later refresh that rebuilds the index leaves the resolved entries intact.
        const ContactCard& card = m_matched.emplace_back(m_index->Cards()[at]);
        const std::string address = card.Get("Email1Address");
        entries.push_back({std::to_string(m_matched.size() - 1), card.Get("FullName"),
                           address.empty() ? "" : "SMTP", address});
    }
    if (entries.empty())
        return NotFound("No contact matches the name.");
    if (entries.size() == 1)
        return entries;
    if (!picker)
        return NotFound("Several contacts match the name.");
    std::vector<std::string> names;
    for (const AddressEntry& entry : entries)
        names.push_back(entry.displayName);
    // The names are in the order of entries, so the picked position indexes both; one out of range
    // counts as no pick.
    const std::optional<std::size_t> picked = (*picker)(names, false);
    if (!picked || *picked >= entries.size())
        return NotFound("No contact was picked.");
    return std::vector<AddressEntry>{entries[*picked]};
}

const ContactCard* CVCardAddressBook::Card(const std::string& entryId) const
{
    std::size_t index = 0;
    for (char c : entryId)
    {
        // The bound is checked before each multiplication, which keeps a long digit string from
        // overflowing. With 3 matches, "123" grows to 12 and is refused at the third digit.
        if (c < '0' || c > '9' || index > m_matched.size())
            return nullptr;
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    // An empty identifier would otherwise leave index at 0 and name the first match.
    return !entryId.empty() && index < m_matched.size() ? &m_matched[index] : nullptr;
}

ResultOf<bool> CVCardAddressBook::OpenEntry(const std::string& entryId)
{
    if (!Card(entryId))
        return NotFound("The contact is gone.");
    return true;
}

ResultOf<std::vector<PropertyValue>> CVCardAddressBook::GetProps(const std::string& entryId,
                                                                 const std::vector<std::uint32_t>& tags)
{
    const ContactCard* card = Card(entryId);
    if (!card)
        return NotFound("The contact is gone.");
    std::vector<PropertyValue> values;
    for (const std::uint32_t tag : tags)
    {
        std::vector<std::string> found;
        if (tag == PR_CONTACT_EMAIL_ADDRESSES)
        {
            for (const char* name : {"Email1Address", "Email2Address", "Email3Address"})
                if (!card->Get(name).empty())
                    found.push_back(card->Get(name));
        }
        else if (tag == PR_ADDRTYPE)
        {
            if (!card->Get("Email1Address").empty())
                found.push_back("SMTP");
        }
        else if (const char* property = PropertyOf(tag); property && !card->Get(property).empty())
            found.push_back(card->Get(property));
        // Each tag adds exactly one value, empty when the card has nothing for it, so values line
        // up with tags by position.
        values.push_back(found.empty() ? PropertyValue() : PropertyValue(std::move(found)));
    }
    return values;
}
} // namespace quorvane
