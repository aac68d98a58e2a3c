/*
 * Turns a typed name into a ContactLookup, from either the contacts folder or the address book.
 * Both searches first pass the name through LookupText. The folder search runs one filter and
 * fills the name list, with choices from a single card. The address-book search goes in steps:
 * resolve the name, open the entry, then read its properties, each step using the entry found by
 * the first. A later step that fails still leaves what the earlier ones gathered. No state is kept
 * between calls; a null folder or address book gives an empty result with nothing shown.
 */
#include "contacts/ContactSearch.h"

#include "contacts/IContactsFolder.h"
#include "document/CWaitCursor.h"
#include "document/IUserInteraction.h"
#include "messaging/Utf8Text.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace quorvane
{
namespace
{
constexpr const char* APP_CAPTION = "Quorvane";

void Warn(IUserInteraction& user, const char* text)
{
    user.ShowMessage(text, APP_CAPTION, MessageIcon::Warning, IUserInteraction::Buttons::Ok);
}

// The choices a contact offers: its addresses and numbers with their labels.
std::vector<std::string> ContactChoices(const ContactCard& contact)
{
    // The order here is the order of the choices, so a contact's first filled e-mail address comes
    // ahead of its numbers and is the one selected.
    static const std::pair<const char*, const char*> FIELDS[] = {{"Email1Address", ""},
                                                                 {"Email2Address", ""},
                                                                 {"Email3Address", ""},
                                                                 {"BusinessTelephoneNumber", " (w)"},
                                                                 {"Business2TelephoneNumber", " (w)"},
                                                                 {"MobileTelephoneNumber", " (m)"},
                                                                 {"CarTelephoneNumber", " (c)"},
                                                                 {"PagerNumber", " (p)"},
                                                                 {"BusinessFaxNumber", " (wf)"},
                                                                 {"HomeTelephoneNumber", " (h)"},
                                                                 {"Home2TelephoneNumber", " (h)"},
                                                                 {"HomeFaxNumber", " (hf)"}};
    std::vector<std::string> choices;
    // Empty properties are skipped. The added space and the label's own give two spaces, so "555
    // 0100" at work becomes "555 0100  (w)", the same form PhoneLabel gives. A value starting with
    // "/" gets "EX:" in front.
    for (const auto& [property, label] : FIELDS)
        if (const std::string value = contact.Get(property); !value.empty())
            choices.push_back((value.starts_with("/") ? "EX:" : "") + value + " " + label);
    return choices;
}

// The choice an address-book property adds, by its tag.
const char* PhoneLabel(std::uint32_t tag)
{
    // Null means the tag is not a telephone or fax number; SearchAddressBook relies on that to go
    // on to its tests for the name, type and address tags.
    switch (tag)
    {
    case PR_BUSINESS_TELEPHONE_NUMBER:
    case PR_BUSINESS2_TELEPHONE_NUMBER:
        return "  (w)";
    case PR_MOBILE_TELEPHONE_NUMBER:
        return "  (m)";
    case PR_CAR_TELEPHONE_NUMBER:
        return "  (c)";
    case PR_PAGER_TELEPHONE_NUMBER:
        return "  (p)";
    case PR_BUSINESS_FAX_NUMBER:
        return "  (wf)";
    case PR_HOME_TELEPHONE_NUMBER:
    case PR_HOME2_TELEPHONE_NUMBER:
        return "  (h)";
    case PR_HOME_FAX_NUMBER:
        return "  (hf)";
    default:
        return nullptr;
    }
}
} // namespace

std::string LookupText(const std::string& typed)
{
    std::string text = LowerAscii(typed);
    if (text.size() > MAX_FILTER_NAME)
    {
        // text[cut] is the first byte dropped. While it is a UTF-8 continuation byte, the cut
        // would split a character, so it moves back to that character's lead byte. With a two-byte
        // character at bytes 147 and 148, cut goes from 148 to 147 and the whole character is left
        // out.
        std::size_t cut = MAX_FILTER_NAME;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    return text;
}

ContactLookup SearchOutlookContacts(IContactsFolder* contacts, const std::string& typed, bool exact)
{
    ContactLookup lookup;
    if (!contacts)
        return lookup;
    const std::string text = LookupText(typed);
    // Quotes inside the name stay as typed: the filter reader takes the last quote of each comparison.
    const std::string filter = exact ? "[FullName] = \"" + text + "\""
                                     : "[LastName] = \"" + text + "\" or [FirstName] = \"" + text +
                                           "\" or [FullName] = \"" + text + "\"";
    const ResultOf<std::vector<ContactCard>> found = contacts->Find(filter);
    // Set before the result is checked, so a search that fails or matches nobody also empties the
    // contact box. Only a missing folder leaves the box alone.
    lookup.choicesReplaced = true;
    if (!found || found.Value().empty())
        return lookup;
    for (const ContactCard& contact : found.Value())
        lookup.names.push_back(contact.Get("FullName"));
    // The name box shows the first name in order, so the choices are that contact's: what Add stores
    // then belongs to one person.
    const auto first = std::ranges::min_element(
        found.Value(), {}, [](const ContactCard& contact) { return contact.Get("FullName"); });
    // Names compare byte by byte, as in min_element above, so names.front() is the full name of
    // the contact whose choices are given. Both must keep the same order.
    std::ranges::stable_sort(lookup.names);
    lookup.found = true;
    lookup.choices = ContactChoices(*first);
    return lookup;
}

ContactLookup SearchAddressBook(IAddressBook* addressBook, const std::string& typed, bool silent,
                                IUserInteraction& user, const IAddressBook::Picker& picker)
{
    ContactLookup lookup;
    if (!addressBook)
        return lookup;
    // The lambda limits the wait cursor to the look-up itself, so it is gone before any message
    // below is shown. A silent search passes no picker, which makes several matches fail as
    // Refused instead of asking.
    ResultOf<std::vector<AddressEntry>> resolved = [&]
    {
        const CWaitCursor wait(user);
        return addressBook->ResolveName(LookupText(typed), silent ? nullptr : &picker);
    }();
    if (!resolved)
    {
        // A directory that stalls or fails is not one without a match: the user learns which and why.
        if (resolved.GetFailure().kind != FailureKind::Refused)
        {
            user.ShowFailure(resolved.GetFailure());
            lookup.told = true;
        }
        // A refusal (no match, several without a picker, or no pick) returns with found and told
        // both false, which lets the caller tell it from a fault.
        return lookup;
    }
    if (resolved.Value().size() != 1)
    {
        Warn(user, "Expecting only a single name");
        return lookup;
    }
    const AddressEntry& entry = resolved.Value().front();
    // Stays false when the entry cannot be opened or is not an individual. The user is warned, but
    // the look-up still succeeds with the entry's own name and address; only the detailed
    // properties are left out.
    bool person = false;
    const ResultOf<bool> opened = addressBook->OpenEntry(entry.entryId);
    if (!opened)
        Warn(user, "Could not open Persons Properties");
    else if (opened.Value())
        person = true;
    else
        Warn(user, "Matched Name is not an Individual");
    lookup.name = entry.displayName;
    // Empty stands for SMTP, whose addresses are listed without a prefix.
    std::string addressType = entry.addressType != "SMTP" ? entry.addressType : "";
    if (!entry.emailAddress.empty())
    {
        lookup.choicesReplaced = true;
        lookup.choices = {entry.emailAddress};
    }
    lookup.found = true;
    if (!person)
        return lookup;

    // The order matters: the contact addresses and the address type must come before
    // PR_EMAIL_ADDRESS, because the loop below uses both when it reaches that tag. It also sets
    // the order of the choices.
    static const std::vector<std::uint32_t> TAGS = {PR_CONTACT_EMAIL_ADDRESSES,
                                                    PR_BUSINESS_TELEPHONE_NUMBER,
                                                    PR_BUSINESS2_TELEPHONE_NUMBER,
                                                    PR_MOBILE_TELEPHONE_NUMBER,
                                                    PR_CAR_TELEPHONE_NUMBER,
                                                    PR_PAGER_TELEPHONE_NUMBER,
                                                    PR_BUSINESS_FAX_NUMBER,
                                                    PR_HOME_TELEPHONE_NUMBER,
                                                    PR_HOME2_TELEPHONE_NUMBER,
                                                    PR_HOME_FAX_NUMBER,
                                                    PR_DISPLAY_NAME,
                                                    PR_ADDRTYPE,
                                                    PR_EMAIL_ADDRESS};
    const ResultOf<std::vector<PropertyValue>> values = addressBook->GetProps(entry.entryId, TAGS);
    // Values are matched to tags by position, so a list of another length cannot be used. The
    // choice taken from the entry itself then stays.
    if (!values || values.Value().size() != TAGS.size())
    {
        Warn(user, "There was a problem accessing the persons details");
        return lookup;
    }
    lookup.choicesReplaced = true;
    // Drops the address taken from the entry, which would otherwise be listed again when
    // PR_EMAIL_ADDRESS is read.
    lookup.choices.clear();
    bool contactAddresses = false;
    for (std::size_t i = 0; i < TAGS.size(); ++i)
    {
        const PropertyValue& value = values.Value()[i];
        if (!value || value->empty())
            continue;
        // Only the contact addresses use all their values; the other tags take the first.
        const std::string& first = value->front();
        if (TAGS[i] == PR_CONTACT_EMAIL_ADDRESSES)
        {
            lookup.choices.insert(lookup.choices.end(), value->begin(), value->end());
            contactAddresses = true;
        }
        else if (const char* label = PhoneLabel(TAGS[i]))
            lookup.choices.push_back(first + label);
        else if (TAGS[i] == PR_DISPLAY_NAME)
            lookup.name = first;
        else if (TAGS[i] == PR_ADDRTYPE && first != "SMTP")
            addressType = first;
        else if (TAGS[i] == PR_EMAIL_ADDRESS && !contactAddresses)
            lookup.choices.push_back(addressType.empty() ? first : addressType + ":" + first);
    }
    return lookup;
}
} // namespace quorvane
