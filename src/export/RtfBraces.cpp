#include "export/RtfBraces.h"

#include <algorithm>

namespace quorvane
{
std::optional<RtfBraces::Binary> RtfBraces::ReadBinary(std::string_view text, std::size_t at)
{
    if (text.substr(at + 1, 3) != "bin" || at + 4 >= text.size() || !IsDigit(text[at + 4]))
        return std::nullopt;
    std::size_t i = at + 4;
    std::size_t count = 0;
    // A count above what the text holds reads as well as any larger one.
    for (; i < text.size() && IsDigit(text[i]); ++i)
        count = std::min(count * 10 + static_cast<std::size_t>(text[i] - '0'), text.size());
    if (i < text.size() && text[i] == ' ')
        ++i;
    return Binary{i, count};
}

std::string_view RtfBraces::TrailingControlWord(std::string_view text)
{
    // A word holds at most 32 letters and a number of 10 digits and a sign, so only the last few bytes
    // are looked at.
    constexpr std::size_t LONGEST_WORD = 1 + 32 + 11;
    const std::size_t from = text.size() - std::min(text.size(), LONGEST_WORD);
    std::size_t i = text.size();
    while (i > from && IsDigit(text[i - 1]))
        --i;
    if (i > from && text[i - 1] == '-')
        --i;
    const std::size_t letters = i;
    while (i > from && IsLetter(text[i - 1]))
        --i;
    if (i == letters || i == from || text[i - 1] != '\\')
        return {};
    // That backslash begins a word unless it is the second of an escaped pair: the run of backslashes
    // it ends is odd. A run longer than a word is taken for a word, which costs at most a blank.
    std::size_t run = 1;
    while (i - run > from && text[i - run - 1] == '\\')
        ++run;
    if (run % 2 == 0 && !(i - run == from && from > 0))
        return {};
    return text.substr(i);
}

bool RtfBraces::IsWellFormed(std::string_view text)
{
    const std::size_t size = text.size();
    std::ptrdiff_t depth = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const char c = text[i];
        if (c == '{')
        {
            ++depth;
        }
        else if (c == '}')
        {
            if (--depth < 0)
                return false;
        }
        else if (c == '\\')
        {
            if (i + 1 == size)
                return false;
            if (text[i + 1] == '\'')
            {
                if (i + 3 >= size || !IsHexDigit(text[i + 2]) || !IsHexDigit(text[i + 3]))
                    return false;
                i += 3;
            }
            else if (const std::optional<Binary> binary = ReadBinary(text, i))
            {
                if (binary->count > size - binary->data)
                    return false;
                i = binary->data + binary->count - 1;
            }
            else
            {
                ++i;
            }
        }
    }
    return depth == 0;
}
} // namespace quorvane
