#include "messaging/MailHeader.h"

#include "messaging/Base64.h"

#include <algorithm>
#include <cctype>

namespace quorvane
{
namespace
{
constexpr std::size_t MAX_LINE = 78;
// The bytes of one encoded word that fit a line of at most MAX_LINE characters after prefix characters:
// "=?UTF-8?B?" and "?=" take 12, base64 four for every three bytes. At least one whole character.
std::size_t WordBytes(std::size_t prefix)
{
    const std::size_t room = MAX_LINE > prefix + 12 ? MAX_LINE - prefix - 12 : 0;
    return std::max<std::size_t>(room / 4 * 3, 4);
}

bool IsAtomChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

bool IsDotAtom(std::string_view text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.' ||
        text.find("..") != std::string_view::npos)
        return false;
    return std::ranges::all_of(text, [](char c) { return c == '.' || IsAtomChar(c); });
}

bool IsDomain(std::string_view domain)
{
    if (domain.empty() || domain.size() > 253 || domain.front() == '.' || domain.back() == '.' ||
        domain.find("..") != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= domain.size())
    {
        std::size_t end = domain.find('.', start);
        if (end == std::string_view::npos)
            end = domain.size();
        const std::string_view label = domain.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-' ||
            !std::ranges::all_of(label, [](char c)
                                 { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }))
            return false;
        start = end + 1;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix,
                              [](char a, char b) {
                                  return std::toupper(static_cast<unsigned char>(a)) ==
                                         std::toupper(static_cast<unsigned char>(b));
                              });
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Length of the UTF-8 sequence that starts with byte b (a stray byte counts as one).
std::size_t SequenceLength(unsigned char b)
{
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}
} // namespace

bool IsMailAddress(std::string_view text)
{
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos || text.size() > 254 || text.front() == '-')
        return false;
    const std::string_view local = text.substr(0, at);
    return local.size() <= 64 && IsDotAtom(local) && IsDomain(text.substr(at + 1));
}

ResultOf<std::string> RecipientAddress(std::string_view text)
{
    std::string_view address = Trim(text);
    while (StartsWithNoCase(address, "SMTP:"))
        address = Trim(address.substr(5));
    // Another type prefix (a word of letters before a colon) names an address mail cannot reach.
    const std::size_t colon = address.find(':');
    if (colon != std::string_view::npos && colon > 0 &&
        std::all_of(address.begin(), address.begin() + static_cast<std::ptrdiff_t>(colon),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return std::string();
    address = address.substr(0, std::min(address.find(' '), address.size()));
    if (!IsMailAddress(address))
        return Failure{FailureKind::Invalid, "'" + std::string(Trim(text)) + "' is not an e-mail address.",
                       "Quorvane"};
    return std::string(address);
}

std::string HeaderField(std::string_view name, std::string_view value)
{
    std::string clean(value);
    std::ranges::replace_if(
        clean, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    // Text that looks like an encoded word would be decoded by the reader, so it is encoded as well.
    const bool plain =
        std::ranges::all_of(clean, [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
        clean.find("=?") == std::string::npos;
    std::string field = std::string(name) + ":";
    if (plain && field.size() + 1 + clean.size() <= MAX_LINE)
        return field + " " + clean + "\r\n";
    // Encoded words of whole characters, one per line after the first.
    std::size_t start = 0;
    bool first = true;
    while (start < clean.size() || first)
    {
        const std::size_t wordBytes = WordBytes(first ? field.size() + 1 : 1);
        std::size_t end = start;
        while (end < clean.size())
        {
            const std::size_t next =
                std::min(end + SequenceLength(static_cast<unsigned char>(clean[end])), clean.size());
            if (next - start > wordBytes && end > start)
                break;
            end = next;
        }
        field += (first ? " " : "\r\n ") +
                 ("=?UTF-8?B?" + Base64::Encode(std::string_view(clean).substr(start, end - start)) + "?=");
        first = false;
        start = end;
    }
    return field + "\r\n";
}
} // namespace quorvane
