#pragma once

#include <string>
#include <string_view>

namespace quorvane
{
// Conversion between the program's UTF-8 texts and UTF-16 code units, surrogate pairs included.
// Neither direction fails: what cannot be converted becomes U+FFFD, so a text is never dropped whole.
class Utf16
{
public:
    // Each maximal ill-formed subsequence of the input gives one U+FFFD.
    static std::u16string FromUtf8(std::string_view text);
    // An unpaired surrogate gives U+FFFD.
    static std::string ToUtf8(std::u16string_view units);
    // The UTF-8 bytes of one code point; the caller gives one that is valid.
    static void AppendUtf8(std::string& out, char32_t cp);
};
} // namespace quorvane
