#pragma once

#include "model/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvane
{
// Property tags of an address-book entry.
inline constexpr std::uint32_t PR_ENTRYID = 0x0FFF0102;
inline constexpr std::uint32_t PR_DISPLAY_NAME = 0x3001001E;
inline constexpr std::uint32_t PR_ADDRTYPE = 0x3002001E;
inline constexpr std::uint32_t PR_EMAIL_ADDRESS = 0x3003001E;
inline constexpr std::uint32_t PR_CONTACT_EMAIL_ADDRESSES = 0x3A56101E;
inline constexpr std::uint32_t PR_BUSINESS_TELEPHONE_NUMBER = 0x3A08001E;
inline constexpr std::uint32_t PR_BUSINESS2_TELEPHONE_NUMBER = 0x3A1B001E;
inline constexpr std::uint32_t PR_MOBILE_TELEPHONE_NUMBER = 0x3A1C001E;
inline constexpr std::uint32_t PR_CAR_TELEPHONE_NUMBER = 0x3A1E001E;
inline constexpr std::uint32_t PR_PAGER_TELEPHONE_NUMBER = 0x3A21001E;
inline constexpr std::uint32_t PR_BUSINESS_FAX_NUMBER = 0x3A24001E;
inline constexpr std::uint32_t PR_HOME_TELEPHONE_NUMBER = 0x3A09001E;
inline constexpr std::uint32_t PR_HOME2_TELEPHONE_NUMBER = 0x3A2F001E;
inline constexpr std::uint32_t PR_HOME_FAX_NUMBER = 0x3A25001E;

// One entry of a resolved name: its identifier and the properties that came with it.
struct AddressEntry
{
    std::string entryId;
    std::string displayName;
    std::string addressType;
    std::string emailAddress;
};

// The values of one property (several for PR_CONTACT_EMAIL_ADDRESSES); nothing when the entry lacks it.
using PropertyValue = std::optional<std::vector<std::string>>;

// The address book the contacts chooser looks names up in: connect (initialise, log on, open), resolve a
// name, open the entry and read its properties by tag.
class IAddressBook
{
public:
    enum class Step
    {
        Initialise,
        Logon,
        Open
    };
    // The failure of a step of connecting: the step's fixed message, and below it which address book
    // and why.
    static Failure ConnectFailure(Step step, std::string reason)
    {
        const char* text = step == Step::Initialise ? "MAPI didn't initialise"
                           : step == Step::Logon    ? "Logon Failed"
                                                    : "Cannot Open Address Book";
        return {FailureKind::CannotOpen, text, "Quorvane", MessageIcon::Warning, std::move(reason)};
    }
    // Chooses one of several names; nothing when the user cancels. With more, the address book has
    // further matches that were not listed.
    using Picker =
        std::function<std::optional<std::size_t>(const std::vector<std::string>& names, bool more)>;

    virtual ~IAddressBook() = default;

    // Opens the address book, or the ConnectFailure of the step that failed.
    virtual Result Connect() = 0;
    virtual void Disconnect() = 0;
    // The entries that the name resolves to. With a picker, several matches are narrowed to the one the
    // user picks; without, several matches fail as ambiguous. No match, several without a picker and no
    // pick fail as FailureKind::Refused; any other failure is a fault of the address book.
    virtual ResultOf<std::vector<AddressEntry>> ResolveName(const std::string& name,
                                                            const Picker* picker) = 0;
    // Whether the entry is a single person; a failure when it cannot be opened.
    virtual ResultOf<bool> OpenEntry(const std::string& entryId) = 0;
    // The values of the tags, in their order.
    virtual ResultOf<std::vector<PropertyValue>> GetProps(const std::string& entryId,
                                                          const std::vector<std::uint32_t>& tags) = 0;
};
} // namespace quorvane
