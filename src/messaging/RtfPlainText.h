#pragma once

#include <string>
#include <string_view>

namespace quorvane
{
// The words of a discussion as plain UTF-8 text, for the description of a request: paragraphs become
// line breaks, escaped characters are decoded in the code page of their font or of the document, and font
// tables, pictures and other hidden groups are left out. A text that is not RTF comes back unchanged; damaged
// RTF gives what could be read.
std::string RtfPlainText(std::string_view rtf);
} // namespace quorvane
