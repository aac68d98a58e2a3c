/*
 * Checks and folds UTF-8 text, using utf8proc for what lies beyond ASCII. FoldCase takes the
 * LowerAscii path for pure ASCII and again when utf8proc rejects the bytes, so it gives a result
 * for malformed text too.
 */
#include "messaging/Utf8Text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace quorvane
{
bool IsAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string LowerAscii(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

namespace
{
struct FreeBuffer
{
    void operator()(utf8proc_uint8_t* buffer) const { std::free(buffer); }
};
} // namespace

std::string FoldCase(std::string_view text)
{
    // Plain ASCII, most names, needs no table.
    if (IsAscii(text))
        return LowerAscii(text);
    utf8proc_uint8_t* raw = nullptr;
    const utf8proc_ssize_t size = utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>(text.data()), static_cast<utf8proc_ssize_t>(text.size()),
        &raw, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
    // utf8proc_map allocates the buffer with malloc, so it is released with free. Taking ownership
    // before the size test covers both ways out.
    const std::unique_ptr<utf8proc_uint8_t, FreeBuffer> folded(raw);
    if (size < 0)
        return LowerAscii(text);
    return {reinterpret_cast<const char*>(folded.get()), static_cast<std::size_t>(size)};
}

bool IsValidUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    while (at < size)
    {
        utf8proc_int32_t codePoint = 0;
        // Gives the length of the next sequence, or a negative error for a malformed or cut-off
        // one. Empty text never enters the loop and counts as valid.
        const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &codePoint);
        if (length <= 0)
            return false;
        at += length;
    }
    return true;
}
} // namespace quorvane
