#pragma once

#include <string>
#include <string_view>

namespace quorvane
{
// An item text (UTF-8) as RTF text: backslashes and braces escaped, each CR LF line break a paragraph
// break, every character above ASCII a \uN? escape so any reader shows it whatever its code page.
std::string EscapeRtfText(std::string_view text);

// Appends one UTF-16 unit: ASCII as its byte, anything else as \uN? with N the unit as a signed 16-bit
// number (a surrogate pair thus takes two calls).
void AppendRtfUnit(std::string& out, char16_t unit);
} // namespace quorvane
