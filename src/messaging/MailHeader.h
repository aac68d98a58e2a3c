#pragma once

#include "model/Result.h"

#include <string>
#include <string_view>

namespace quorvane
{
// Whether text is a plain address local@domain that a mail header and sendmail take as one recipient:
// ASCII only, no blanks, brackets, quotes or control characters, a dot-atom on both sides.
bool IsMailAddress(std::string_view text);

// The mail address of a recipient text as the contacts chooser writes them: "ann@example.com ",
// "SMTP:ann@example.com" (the prefix may be doubled). Nothing for a text of another address type
// ("EX:/o=...", "FAX:..."), which mail cannot reach; a failure for a text that claims to be mail but is
// not a valid address.
ResultOf<std::string> RecipientAddress(std::string_view text);

// One header field "Name: value" ending in CR LF. A value with characters outside printable ASCII, or
// too long for one line, becomes RFC 2047 encoded words on folded lines; line breaks and other control
// characters in the value are blanks, so a value never starts a header of its own.
std::string HeaderField(std::string_view name, std::string_view value);
} // namespace quorvane
