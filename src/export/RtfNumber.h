#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace quorvane
{
// The decimal numbers of RTF control words and table entries.
class RtfNumber
{
public:
    // Reads an optional sign and decimal digits at `pos` and moves `pos` past them. Empty when there are
    // no digits or the number does not fit an int (the digits are passed over all the same).
    static std::optional<int> Parse(std::string_view text, std::size_t& pos)
    {
        std::size_t i = pos;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        const std::size_t digitsStart = i;
        constexpr long long LIMIT = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
        long long value = 0;
        bool tooLarge = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        {
            value = value * 10 + (text[i] - '0');
            if (value > LIMIT)
            {
                tooLarge = true;
                value = 0;
            }
        }
        if (i == digitsStart)
            return std::nullopt;
        pos = i;
        if (negative)
            value = -value;
        if (tooLarge || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
            return std::nullopt;
        return static_cast<int>(value);
    }
};
} // namespace quorvane
