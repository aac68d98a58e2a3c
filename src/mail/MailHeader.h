#pragma once

#include "model/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvane
{
// One person of an address header: the display name (UTF-8, may be empty) and the plain address.
struct Mailbox
{
    std::string name;
    std::string address;

    bool operator==(const Mailbox&) const = default;
};

// Whether text is a plain address local@domain that a mail header and sendmail take as one recipient:
// ASCII only, no blanks, brackets, quotes or control characters, a dot-atom on both sides.
bool IsMailAddress(std::string_view text);

// The mailbox of a recipient text: the forms the contacts chooser writes ("ann@example.com ",
// "SMTP:ann@example.com", the prefix possibly doubled) and the common "Ann Lee <ann@example.com>". An
// empty address for a text of another address type ("EX:/o=...", "FAX:..."), which mail cannot reach; a
// failure for a text that claims to be mail but holds no valid address.
ResultOf<Mailbox> RecipientMailbox(std::string_view text);
// The address alone of RecipientMailbox.
ResultOf<std::string> RecipientAddress(std::string_view text);
// "Name <address>", or the address alone without a name: the recipient text RecipientMailbox reads back.
std::string RecipientText(const Mailbox& mailbox);

// One unstructured header field "Name: value" ending in CR LF. Plain ASCII words stay as they are;
// words with other characters (and words a reader would take for encoded words) become RFC 2047
// encoded words of whole characters. Long values fold at blanks so no line passes 78 characters where
// the words allow it. Line breaks and other control characters are blanks, so a value never starts a
// header of its own; blanks at the end are left out.
std::string HeaderField(std::string_view name, std::string_view value);

// An address header (From, To, Cc): the mailboxes separated by commas, folded after a comma when the
// line would grow too long. Addresses stay plain; only display names are encoded, word by word.
std::string AddressField(std::string_view name, const std::vector<Mailbox>& mailboxes);
} // namespace quorvane
