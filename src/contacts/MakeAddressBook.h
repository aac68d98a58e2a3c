#pragma once

#include "contacts/IAddressBook.h"

#include <memory>

namespace quorvane
{
class ISettingsStore;

// The user's address book: the LDAP directory of the settings when one is given, else the contacts folder;
// none when there is no contacts folder either.
std::unique_ptr<IAddressBook> MakeAddressBook(const ISettingsStore& settings);
} // namespace quorvane
