#pragma once

#include "contacts/IAddressBook.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

typedef struct ldap LDAP;
struct timeval;

namespace quorvane
{
// The address book over an LDAP directory (anonymous bind): a name resolves to the people and groups
// whose name, surname, given name or mail address begins with it, the first MAX_MATCHES of them. Every
// failure names the directory and says why; a directory that does not answer in time is told apart from
// one that has no match.
class CLdapAddressBook : public IAddressBook
{
public:
    // How long the directory may take to answer one request.
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{5000};
    static constexpr int MAX_MATCHES = 100;

    CLdapAddressBook(std::string uri, std::string base, std::chrono::milliseconds timeout = DEFAULT_TIMEOUT);
    ~CLdapAddressBook() override;
    CLdapAddressBook(const CLdapAddressBook&) = delete;
    CLdapAddressBook& operator=(const CLdapAddressBook&) = delete;

    Result Connect() override;
    void Disconnect() override;
    ResultOf<std::vector<AddressEntry>> ResolveName(const std::string& name, const Picker* picker) override;
    ResultOf<bool> OpenEntry(const std::string& entryId) override;
    ResultOf<std::vector<PropertyValue>> GetProps(const std::string& entryId,
                                                  const std::vector<std::uint32_t>& tags) override;

    // A text as an LDAP filter value: "*", "(", ")", "\" and NUL escaped as RFC 4515 asks.
    static std::string EscapeFilterValue(const std::string& text);

    // The attributes of one directory entry, by lower-case name.
    using Attributes = std::map<std::string, std::vector<std::string>>;

private:
    ResultOf<Attributes> ReadEntry(const std::string& entryId) const;
    // Why a request failed: the library's words, the server's own message, or that it did not answer.
    std::string Reason(int code) const;
    Failure DirectoryFailure(const std::string& what, int code) const;
    timeval Timeout() const;

    std::string m_uri;
    std::string m_base;
    std::chrono::milliseconds m_timeout;
    LDAP* m_ldap = nullptr;
};
} // namespace quorvane
