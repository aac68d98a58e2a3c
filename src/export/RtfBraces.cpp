#include "export/RtfBraces.h"

std::size_t RtfBraces::FindGroupEnd(std::string_view text, std::size_t from, std::ptrdiff_t& depth)
{
    const std::size_t size = text.size();
    for (std::size_t i = from; i < size; ++i)
    {
        const char c = text[i];
        if (c == '\\')
        {
            // A backslash that ends the text escapes nothing yet; it is left outside the group.
            if (i + 1 == size)
                return i;
            ++i;
        }
        else if (c == '{')
        {
            ++depth;
        }
        else if (c == '}' && --depth == 0)
        {
            return i + 1;
        }
    }
    return size;
}

bool RtfBraces::IsBalanced(std::string_view text)
{
    std::ptrdiff_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\\')
            ++i;
        else if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}
