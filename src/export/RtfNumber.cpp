/*
 * Accumulates digits in a long long and settles the int range last, after pos has moved.
 */
#include "RtfNumber.h"

#include <limits>

std::optional<int> RtfNumber::Parse(std::string_view text, std::size_t& pos)
{
    std::size_t i = pos;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const std::size_t digitsStart = i;
    long long value = 0;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        // One past the int maximum passes here so that -2147483648 parses; without the minus it
        // fails below.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
        {
            overflow = true;
            // Keeps further digits from overflowing value; the flag holds the failure.
            value = 0;
        }
    }
    // A lone sign leaves pos unmoved.
    if (i == digitsStart)
        return std::nullopt;
    pos = i;
    if (negative)
        value = -value;
    if (overflow || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}
