#include "contacts/MakeAddressBook.h"

#include "contacts/CLdapAddressBook.h"
#include "contacts/CVCardAddressBook.h"
#include "messaging/MessagingFolders.h"
#include "messaging/MessagingSettings.h"
#include "platform/ISettingsStore.h"

#include <filesystem>

namespace quorvane
{
std::unique_ptr<IAddressBook> MakeAddressBook(const ISettingsStore& settings)
{
    const std::string uri = settings.Read(Settings::LDAP_URI);
    if (!uri.empty())
        return std::make_unique<CLdapAddressBook>(uri, settings.Read(Settings::LDAP_BASE));
    // Without a contacts folder there is no address book to look in, which is not a failure.
    const std::string folder = ContactsFolder(settings);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return nullptr;
    return std::make_unique<CVCardAddressBook>(folder);
}
} // namespace quorvane
