#pragma once

#include "contacts/IAddressBook.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvane
{
class IContactsFolder;
class IUserInteraction;

// What a look-up of the contacts chooser found: the names for the name box, the text for it, and the
// choices for the "Contact By" box (first one selected).
struct ContactLookup
{
    bool found = false;
    std::vector<std::string> names;  // the name box's new list, sorted (contacts folder)
    std::optional<std::string> name; // the name box's new text (address book)
    bool choicesReplaced = false;    // the contact box was emptied and holds choices
    bool told = false;               // a fault of the address book was shown: not a "no match"
    std::vector<std::string> choices;
};

// The longest name a filter takes; a longer typed name is cut (at a character's start).
inline constexpr std::size_t MAX_FILTER_NAME = 148;

// The typed name as the look-ups use it: A to Z lowered, cut to MAX_FILTER_NAME bytes.
std::string LookupText(const std::string& typed);

// The calendar program's contacts (none: not connected): every contact whose full name (exact) or last,
// first or full name (not exact) is the text, in name order; the choices are the addresses and numbers
// of the first in that order.
ContactLookup SearchOutlookContacts(IContactsFolder* contacts, const std::string& typed, bool exact);

// The address book: the one entry the name resolves to (the user may pick among several unless silent),
// its name, and its addresses and numbers. Problems are told to the user as they occur.
ContactLookup SearchAddressBook(IAddressBook* addressBook, const std::string& typed, bool silent,
                                IUserInteraction& user, const IAddressBook::Picker& picker);
} // namespace quorvane
