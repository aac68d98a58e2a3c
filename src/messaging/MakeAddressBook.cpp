/*
 * Picks one address book from the settings: a non-empty LDAP_URI gives the directory book, which
 * also gets LDAP_BASE; otherwise the vCard book is made on the contacts folder of the messaging
 * configuration.
 */
#include "messaging/MakeAddressBook.h"

#include "document/ISettingsStore.h"
#include "messaging/CLdapAddressBook.h"
#include "messaging/CMessagingConfig.h"
#include "messaging/CVCardAddressBook.h"
#include "messaging/MessagingSettings.h"

namespace quorvane
{
std::unique_ptr<IAddressBook> MakeAddressBook(const ISettingsStore& settings)
{
    const std::string uri = settings.Read(Settings::LDAP_URI);
    if (!uri.empty())
        return std::make_unique<CLdapAddressBook>(uri, settings.Read(Settings::LDAP_BASE));
    return std::make_unique<CVCardAddressBook>(CMessagingConfig::Read(settings).contactsFolder);
}
} // namespace quorvane
