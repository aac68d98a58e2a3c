#pragma once

#include <cstddef>
#include <string_view>

// Group structure of RTF source. A backslash and the byte after it are read as one unit, so escaped
// braces ("\{", "\}") and escaped backslashes never open or close a group.
class RtfBraces
{
public:
    // Reads from `from` with `depth` groups open and returns the position just past the "}" that closes
    // the outermost of them, or the end of the text (before a backslash that ends it) when the text ends
    // first; `depth` is then the number of groups still open (0 when the group closed).
    static std::size_t FindGroupEnd(std::string_view text, std::size_t from, std::ptrdiff_t& depth);

    // True when every "}" closes a group opened before it and every "{" is closed.
    static bool IsBalanced(std::string_view text);
};
