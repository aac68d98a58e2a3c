#pragma once

#include "messaging/IAddressBook.h"

#include <map>
#include <string>
#include <vector>

typedef struct ldap LDAP;

namespace quorvane
{
// The address book over an LDAP directory (anonymous bind): a name resolves to the people and groups
// whose name, surname, given name or mail address begins with it.
class CLdapAddressBook : public IAddressBook
{
public:
    CLdapAddressBook(std::string uri, std::string base);
    ~CLdapAddressBook() override;
    CLdapAddressBook(const CLdapAddressBook&) = delete;
    CLdapAddressBook& operator=(const CLdapAddressBook&) = delete;

    std::optional<Step> Connect() override;
    void Disconnect() override;
    ResultOf<std::vector<AddressEntry>> ResolveName(const std::string& name, const Picker* picker) override;
    ResultOf<bool> OpenEntry(const std::string& entryId) override;
    ResultOf<std::vector<PropertyValue>> GetProps(const std::string& entryId,
                                                  const std::vector<std::uint32_t>& tags) override;

    // A text as an LDAP filter value: "*", "(", ")", "\" and NUL escaped as RFC 4515 asks.
    static std::string EscapeFilterValue(const std::string& text);

    // The attributes of one directory entry, by lower-case name.
    using Attributes = std::map<std::string, std::vector<std::string>>;

    // How long the directory may take to answer one request.
    static constexpr int TIMEOUT_SECONDS = 5;

private:
    ResultOf<Attributes> ReadEntry(const std::string& entryId) const;

    std::string m_uri;
    std::string m_base;
    LDAP* m_ldap = nullptr;
};
} // namespace quorvane
