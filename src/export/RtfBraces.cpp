#include "export/RtfBraces.h"

#include <algorithm>

std::optional<RtfBraces::Binary> RtfBraces::ReadBinary(std::string_view text, std::size_t at)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.substr(at + 1, 3) != "bin" || at + 4 >= text.size() || !isDigit(text[at + 4]))
        return std::nullopt;
    std::size_t i = at + 4;
    std::size_t count = 0;
    // A count above what the text holds reads as well as any larger one.
    for (; i < text.size() && isDigit(text[i]); ++i)
        count = std::min(count * 10 + static_cast<std::size_t>(text[i] - '0'), text.size());
    if (i < text.size() && text[i] == ' ')
        ++i;
    return Binary{i, count};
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
