#pragma once

#include "export/RtfScan.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane
{
// Group structure of RTF source as a reader sees it. A backslash and the byte after it are read as one
// unit, so escaped braces and backslashes never open or close a group; \binN is followed by N bytes of
// binary data, braces or not; \' takes two hexadecimal digits.
class RtfBraces
{
public:
    // The data of a \binN word.
    struct Binary
    {
        std::size_t data;  // where the data begins: after the number and the blank that may end it
        std::size_t count; // the bytes announced, which may be more than the text holds
    };

    // The data announced by the word whose backslash is at `at`; empty when that word is not \bin with a
    // number.
    static std::optional<Binary> ReadBinary(std::string_view text, std::size_t at);

    static bool IsHexDigit(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    // Reads from `from` with `depth` groups open and returns the position just past the "}" that closes
    // the outermost of them, or the end of the text (before a backslash that ends it) when the text ends
    // first; `depth` is then the number of groups still open (0 when the group closed).
    static std::size_t FindGroupEnd(std::string_view text, std::size_t from, std::ptrdiff_t& depth)
    {
        return CopyGroup(text, from, depth, [](std::string_view) {});
    }

    // Reads as FindGroupEnd does and hands what it read to `append`, piece by piece, so that it reads
    // the same in every reader: an escape cut short is left out (a blank in its place where a word could
    // run on), and binary data cut short by the end of the text announces the bytes that are there.
    template <class Append>
    static std::size_t CopyGroup(std::string_view text, std::size_t from, std::ptrdiff_t& depth,
                                 Append&& append);

    // True when a reader finds every "}" closing a group opened before it, every "{" closed, every \'
    // escape whole and all binary data inside the text.
    static bool IsWellFormed(std::string_view text);

    // The control word text ends in, without its backslash (letters, perhaps a "-" and digits); empty
    // when text does not end in one.
    static std::string_view TrailingControlWord(std::string_view text);

    static bool EndsInControlWord(std::string_view text) { return !TrailingControlWord(text).empty(); }

    // Whether writing `next` after text would run on into the control word text ends in: \b followed by
    // "in2" reads as \bin2, \f0 followed by "2" as \f02. A blank written between ends the word and is
    // no text.
    static bool RunsOn(std::string_view text, char next)
    {
        const std::string_view word = TrailingControlWord(text);
        if (word.empty())
            return false;
        if (IsDigit(word.back()) || word.back() == '-')
            return IsDigit(next);
        return IsLetter(next) || IsDigit(next) || next == '-';
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
};

template <class Append>
std::size_t RtfBraces::CopyGroup(std::string_view text, std::size_t from, std::ptrdiff_t& depth,
                                 Append&& append)
{
    const std::size_t size = text.size();
    std::size_t copied = from; // text[copied, i) is handed on as it is
    std::size_t i = from;
    while ((i = RtfScan::NextSpecial(text, i)) < size)
    {
        const char c = text[i];
        if (c == '{')
        {
            ++depth;
            ++i;
            continue;
        }
        if (c == '}')
        {
            ++i;
            if (--depth == 0)
                break;
            continue;
        }
        if (i + 1 == size)
        {
            // A backslash that ends the text escapes nothing yet; it is left outside the group.
            append(text.substr(copied, i - copied));
            return i;
        }
        if (text[i + 1] == '\'')
        {
            if (i + 3 < size && IsHexDigit(text[i + 2]) && IsHexDigit(text[i + 3]))
            {
                i += 4;
                continue;
            }
            append(text.substr(copied, i - copied));
            // A blank in its place keeps a word before it from running on into what follows.
            const std::string_view before = text.substr(0, i);
            i += 2;
            if (i < size && IsHexDigit(text[i]))
                ++i;
            if (i < size && RunsOn(before, text[i]))
                append(" ");
            copied = i;
            continue;
        }
        if (const std::optional<Binary> binary = ReadBinary(text, i))
        {
            const std::size_t available = size - binary->data;
            if (binary->count <= available)
            {
                i = binary->data + binary->count;
                continue;
            }
            append(text.substr(copied, i - copied));
            append("\\bin" + std::to_string(available) + " ");
            append(text.substr(binary->data));
            return size;
        }
        i += 2;
    }
    append(text.substr(copied, i - copied));
    return i;
}
} // namespace quorvane
