/*
 * Looks up people and groups in an LDAP directory over an anonymous connection and presents their
 * attributes as address book entries and property values. Connect has to succeed first; until
 * then, and after Disconnect, the lookups fail with "is not open". ResolveName turns a typed name
 * into an entry whose entryId is its distinguished name, and OpenEntry and GetProps each read that
 * entry afresh from the directory. The lookups share the one handle m_ldap and the one timeout.
 */
#include "contacts/CLdapAddressBook.h"

#include <ldap.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>

namespace quorvane
{
using Attributes = CLdapAddressBook::Attributes;

namespace
{
// Frees a search result on every return path. Entries taken from the result point into it, so they
// must not outlive the owner.
struct MessageFree
{
    void operator()(LDAPMessage* message) const { ldap_msgfree(message); }
};
using Message = std::unique_ptr<LDAPMessage, MessageFree>;

// No match or no pick: nothing went wrong with the directory.
Failure NotFound(const char* text)
{
    return {FailureKind::Refused, text, "Quorvane"};
}

std::string Lower(std::string text)
{
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Copies everything out of the library's memory, so the map stays valid after the message is
// freed. Keys are lowercased because LDAP attribute names ignore case; lookups in the map must
// therefore use lowercase names.
Attributes ReadAttributes(LDAP* ldap, LDAPMessage* entry)
{
    Attributes attributes;
    BerElement* position = nullptr;
    for (char* name = ldap_first_attribute(ldap, entry, &position); name;
         name = ldap_next_attribute(ldap, entry, position))
    {
        berval** values = ldap_get_values_len(ldap, entry, name);
        std::vector<std::string>& list = attributes[Lower(name)];
        // The values pointer is null when the library can return none; the attribute then stays in
        // the map with an empty list. Lengths come from bv_len, so a value may hold zero bytes.
        for (int i = 0; values && values[i]; ++i)
            list.emplace_back(values[i]->bv_val, values[i]->bv_len);
        ldap_value_free_len(values);
        ldap_memfree(name);
    }
    // The 0 keeps ber_free from freeing the buffer, which belongs to the message.
    ber_free(position, 0);
    return attributes;
}

// A missing attribute and one without values both give an empty string.
std::string First(const Attributes& attributes, const char* name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() || found->second.empty() ? std::string() : found->second.front();
}

// The display name falls back to cn when displayName is missing or empty. An entry without mail
// gets an empty address type, which GetProps reports as no value.
AddressEntry EntryOf(const std::string& dn, const Attributes& attributes)
{
    AddressEntry entry;
    entry.entryId = dn;
    entry.displayName = First(attributes, "displayname");
    if (entry.displayName.empty())
        entry.displayName = First(attributes, "cn");
    entry.emailAddress = First(attributes, "mail");
    entry.addressType = entry.emailAddress.empty() ? "" : "SMTP";
    return entry;
}
} // namespace

CLdapAddressBook::CLdapAddressBook(std::string uri, std::string base, std::chrono::milliseconds timeout)
    : m_uri(std::move(uri)), m_base(std::move(base)), m_timeout(timeout)
{
}

// Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000.
timeval CLdapAddressBook::Timeout() const
{
    const auto count = m_timeout.count();
    return {static_cast<time_t>(count / 1000), static_cast<suseconds_t>(count % 1000 * 1000)};
}

// A timeout is worded from the configured limit: 1500 ms reads "1.5 seconds.", 1000 ms "1
// second.". For other codes the server's diagnostic text is added when there is one. That text is
// read from the open handle, so call this before Disconnect.
std::string CLdapAddressBook::Reason(int code) const
{
    if (code == LDAP_TIMEOUT)
    {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(m_timeout.count()) / 1000);
        return "It did not answer within " + std::string(seconds) +
               (m_timeout.count() == 1000 ? " second." : " seconds.");
    }
    std::string reason = ldap_err2string(code);
    char* diagnostic = nullptr;
    if (m_ldap && ldap_get_option(m_ldap, LDAP_OPT_DIAGNOSTIC_MESSAGE, &diagnostic) == LDAP_OPT_SUCCESS &&
        diagnostic)
    {
        if (*diagnostic)
            reason += ": " + std::string(diagnostic);
        // The library allocates the diagnostic, so it is freed even when it is empty.
        ldap_memfree(diagnostic);
    }
    return reason + ".";
}

Failure CLdapAddressBook::DirectoryFailure(const std::string& what, int code) const
{
    return {FailureKind::CannotOpen, "The directory " + m_uri + " " + what, "Quorvane", MessageIcon::Warning,
            Reason(code)};
}

CLdapAddressBook::~CLdapAddressBook()
{
    Disconnect();
}

// Replaces the characters that have a meaning in a search filter by a backslash and two hex
// digits: "a*b" becomes "a\2ab". Typed text is thus matched literally and cannot change the
// structure of the filter built in ResolveName.
std::string CLdapAddressBook::EscapeFilterValue(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        if (c == '*' || c == '(' || c == ')' || c == '\\' || c == '\0')
        {
            // Room for the backslash, two digits and the terminating zero; the cast keeps a
            // negative char from printing more digits.
            char code[4];
            std::snprintf(code, sizeof code, "\\%02x", static_cast<unsigned char>(c));
            escaped += code;
        }
        else
            escaped += c;
    }
    return escaped;
}

// Opens the handle, logs on and checks the base, in that order. Every failure leaves m_ldap null,
// so a half-open connection is never used by the lookups. An earlier connection is closed first,
// even if the new one then fails.
Result CLdapAddressBook::Connect()
{
    Disconnect();
    // A directory that goes away closes the connection: the next request must fail with EPIPE, not end
    // the program with SIGPIPE. A handler someone installed is left alone.
    struct sigaction current = {};
    // This holds for the whole process and is not undone by Disconnect.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        signal(SIGPIPE, SIG_IGN);
    // Only parses the address and prepares the handle. The network is first used by the bind
    // below, so an unreachable server shows up there.
    const int initialised = ldap_initialize(&m_ldap, m_uri.c_str());
    if (initialised != LDAP_SUCCESS || !m_ldap)
    {
        m_ldap = nullptr;
        return ConnectFailure(Step::Initialise, "\"" + m_uri + "\" is not a directory address: " +
                                                    ldap_err2string(initialised) + ".");
    }
    const int version = LDAP_VERSION3;
    timeval timeout = Timeout();
    // The options must be set before the bind, which is the first request they apply to. The
    // network timeout limits connecting, the other one the wait for answers to synchronous calls.
    ldap_set_option(m_ldap, LDAP_OPT_PROTOCOL_VERSION, &version);
    ldap_set_option(m_ldap, LDAP_OPT_NETWORK_TIMEOUT, &timeout);
    ldap_set_option(m_ldap, LDAP_OPT_TIMEOUT, &timeout);
    // A simple bind with no name and an empty password is LDAP's anonymous logon.
    berval anonymous{0, nullptr};
    const int bound =
        ldap_sasl_bind_s(m_ldap, nullptr, LDAP_SASL_SIMPLE, &anonymous, nullptr, nullptr, nullptr);
    if (bound != LDAP_SUCCESS)
    {
        // Built before Disconnect, because the reason is read from the handle.
        const Failure failure = DirectoryFailure(bound == LDAP_TIMEOUT ? "did not answer the logon."
                                                 : bound == LDAP_SERVER_DOWN || bound == LDAP_CONNECT_ERROR
                                                     ? "could not be reached."
                                                     : "refused the logon.",
                                                 bound);
        Disconnect();
        return ConnectFailure(Step::Logon, failure.text + " " + failure.reason);
    }
    // The base must be there to search under.
    LDAPMessage* raw = nullptr;
    // Only the entry's existence matters, so no attributes are requested.
    const char* noAttributes[] = {LDAP_NO_ATTRS, nullptr};
    const int found =
        ldap_search_ext_s(m_ldap, m_base.c_str(), LDAP_SCOPE_BASE, "(objectClass=*)",
                          const_cast<char**>(noAttributes), 0, nullptr, nullptr, &timeout, 1, &raw);
    const Message result(raw);
    if (found != LDAP_SUCCESS)
    {
        const Failure failure = DirectoryFailure("has no entry \"" + m_base + "\" to search under.", found);
        Disconnect();
        return ConnectFailure(Step::Open, failure.text + " " + failure.reason);
    }
    return {};
}

// Can be called repeatedly: the unbind also frees the handle, and the null set here makes the next
// call do nothing.
void CLdapAddressBook::Disconnect()
{
    if (m_ldap)
        ldap_unbind_ext_s(m_ldap, nullptr, nullptr);
    m_ldap = nullptr;
}

// Finds persons and groups whose cn, displayName, sn, givenName or mail begins with the name. A
// single match is returned at once, several go to the picker, and a success holds exactly one
// entry. An empty name turns each test into "has this attribute", so it matches nearly everything,
// up to MAX_MATCHES.
ResultOf<std::vector<AddressEntry>> CLdapAddressBook::ResolveName(const std::string& name,
                                                                  const Picker* picker)
{
    if (!m_ldap)
        return DirectoryFailure("is not open.", LDAP_UNAVAILABLE);
    const std::string value = EscapeFilterValue(name);
    const std::string filter = "(&(|(objectClass=person)(objectClass=groupOfNames))(|(cn=" + value +
                               "*)(displayName=" + value + "*)(sn=" + value + "*)(givenName=" + value +
                               "*)(mail=" + value + "*)))";
    // These are the attributes EntryOf reads; one that it needs in addition must be listed here
    // too.
    const char* wanted[] = {"cn", "displayName", "mail", nullptr};
    timeval timeout = Timeout();
    LDAPMessage* raw = nullptr;
    const int searched =
        ldap_search_ext_s(m_ldap, m_base.c_str(), LDAP_SCOPE_SUBTREE, filter.c_str(),
                          const_cast<char**>(wanted), 0, nullptr, nullptr, &timeout, MAX_MATCHES, &raw);
    // Takes ownership before the code is checked, since a failed search can also return a message
    // to free.
    const Message result(raw);
    // A search cut off at the size limit still delivers the entries found so far; they are used,
    // and the picker is told that the list is incomplete.
    if (searched != LDAP_SUCCESS && searched != LDAP_SIZELIMIT_EXCEEDED)
        return DirectoryFailure(
            searched == LDAP_TIMEOUT ? "did not answer the search." : "could not be searched.", searched);
    std::vector<AddressEntry> entries;
    for (LDAPMessage* entry = ldap_first_entry(m_ldap, result.get()); entry;
         entry = ldap_next_entry(m_ldap, entry))
    {
        char* dn = ldap_get_dn(m_ldap, entry);
        entries.push_back(EntryOf(dn ? dn : "", ReadAttributes(m_ldap, entry)));
        ldap_memfree(dn);
    }
    // Sorted before the names are collected, so that the picked index means the same entry in both
    // lists. The order is by bytes, with capitals before small letters.
    std::ranges::sort(entries, {}, &AddressEntry::displayName);
    if (entries.empty())
        return NotFound("No entry matches the name.");
    if (entries.size() == 1)
        return entries;
    if (!picker)
        return NotFound("Several entries match the name.");
    std::vector<std::string> names;
    for (const AddressEntry& entry : entries)
        names.push_back(entry.displayName);
    const std::optional<std::size_t> picked = (*picker)(names, searched == LDAP_SIZELIMIT_EXCEEDED);
    // No pick and an index outside the list are treated alike, as a refusal and not as a directory
    // failure.
    if (!picked || *picked >= entries.size())
        return NotFound("No entry was picked.");
    return std::vector<AddressEntry>{entries[*picked]};
}

// Reads the entry itself, with the distinguished name as the search base. The null attribute list
// asks for all user attributes, among them the objectClass that OpenEntry needs.
ResultOf<Attributes> CLdapAddressBook::ReadEntry(const std::string& entryId) const
{
    if (!m_ldap)
        return DirectoryFailure("is not open.", LDAP_UNAVAILABLE);
    timeval timeout = Timeout();
    LDAPMessage* raw = nullptr;
    const int searched = ldap_search_ext_s(m_ldap, entryId.c_str(), LDAP_SCOPE_BASE, "(objectClass=*)",
                                           nullptr, 0, nullptr, nullptr, &timeout, 1, &raw);
    const Message result(raw);
    LDAPMessage* entry = searched == LDAP_SUCCESS ? ldap_first_entry(m_ldap, result.get()) : nullptr;
    if (!entry)
        return DirectoryFailure("could not read the entry \"" + entryId + "\".", searched);
    return ReadAttributes(m_ldap, entry);
}

// Success with true means that the entry is a person; false is no failure but another kind of
// entry, such as a group, or one without object classes. Class names ignore case, so the values
// are lowercased as well as the keys.
ResultOf<bool> CLdapAddressBook::OpenEntry(const std::string& entryId)
{
    const ResultOf<Attributes> attributes = ReadEntry(entryId);
    if (!attributes)
        return attributes.GetFailure();
    const auto classes = attributes.Value().find("objectclass");
    return classes != attributes.Value().end() &&
           std::ranges::any_of(classes->second,
                               [](const std::string& name)
                               {
                                   return Lower(name) == "person" || Lower(name) == "inetorgperson" ||
                                          Lower(name) == "organizationalperson";
                               });
}

// Returns one value per tag, in the order of tags, so callers can match them by position. What the
// entry lacks becomes nullopt instead of being skipped.
ResultOf<std::vector<PropertyValue>> CLdapAddressBook::GetProps(const std::string& entryId,
                                                                const std::vector<std::uint32_t>& tags)
{
    const ResultOf<Attributes> read = ReadEntry(entryId);
    if (!read)
        return read.GetFailure();
    const Attributes& attributes = read.Value();
    // A value of the attribute's nth value, or nothing.
    const auto value = [&attributes](const char* name, std::size_t index = 0) -> PropertyValue
    {
        const auto found = attributes.find(name);
        if (found == attributes.end() || found->second.size() <= index)
            return std::nullopt;
        return std::vector<std::string>{found->second[index]};
    };
    const AddressEntry entry = EntryOf(entryId, attributes);
    std::vector<PropertyValue> values;
    for (const std::uint32_t tag : tags)
    {
        switch (tag)
        {
        case PR_CONTACT_EMAIL_ADDRESSES:
            // Gives all mail addresses, while PR_EMAIL_ADDRESS gives only the first.
            values.push_back(attributes.contains("mail") ? PropertyValue(attributes.at("mail"))
                                                         : std::nullopt);
            break;
        case PR_BUSINESS_TELEPHONE_NUMBER:
            values.push_back(value("telephonenumber"));
            break;
        case PR_BUSINESS2_TELEPHONE_NUMBER:
            // The second number is the second value of the same attribute, in the order the
            // directory returned them; with one value there is none.
            values.push_back(value("telephonenumber", 1));
            break;
        case PR_MOBILE_TELEPHONE_NUMBER:
            values.push_back(value("mobile"));
            break;
        case PR_PAGER_TELEPHONE_NUMBER:
            values.push_back(value("pager"));
            break;
        case PR_BUSINESS_FAX_NUMBER:
            values.push_back(value("facsimiletelephonenumber"));
            break;
        case PR_HOME_TELEPHONE_NUMBER:
            values.push_back(value("homephone"));
            break;
        case PR_HOME2_TELEPHONE_NUMBER:
            values.push_back(value("homephone", 1));
            break;
        case PR_DISPLAY_NAME:
            // Comes from EntryOf, so it follows the same fallback to cn as the names in
            // ResolveName. It is present even when both are missing, as an empty string.
            values.push_back(std::vector<std::string>{entry.displayName});
            break;
        case PR_ADDRTYPE:
            values.push_back(entry.addressType.empty() ? PropertyValue()
                                                       : std::vector<std::string>{entry.addressType});
            break;
        case PR_EMAIL_ADDRESS:
            values.push_back(value("mail"));
            break;
        default: // the directory keeps no car telephone or home fax
            values.push_back(std::nullopt);
            break;
        }
    }
    return values;
}
} // namespace quorvane
