#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The decimal numbers of RTF control words and table entries.
class RtfNumber
{
public:
    // Reads an optional sign and decimal digits at `pos` and moves `pos` past them. Empty when there are
    // no digits or the number does not fit an int (the digits are passed over all the same).
    static std::optional<int> Parse(std::string_view text, std::size_t& pos);
};
