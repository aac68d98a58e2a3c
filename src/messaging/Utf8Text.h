#pragma once

#include <string>
#include <string_view>

namespace quorvane
{
// The text with Unicode case folding and composed (NFC), so that two spellings of a name compare equal
// byte by byte ("Åström" and "åström", "STRASSE" and "straße"). Text that is not UTF-8 folds A to Z only.
std::string FoldCase(std::string_view text);

// Whether every byte is ASCII.
bool IsAscii(std::string_view text);

// The text with A to Z lowered and every other byte as it is.
std::string LowerAscii(std::string_view text);

// Whether the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
} // namespace quorvane
