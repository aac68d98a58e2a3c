#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace quorvane
{
#endif

// Finding the bytes that mean something to an RTF reader in runs of text: "{", "}" and the backslash, and
// the end of a control word.
class RtfScan
{
public:
    // The position of the first "{", "}" or backslash at or after from, or text.size(). Where SSE2 is
    // available sixteen bytes are tested at a time, so a run of text costs one well-predicted branch per
    // block instead of one per byte (a tenth of the merger's time); elsewhere as NextSpecialPortable.
    static std::size_t NextSpecial(std::string_view text, std::size_t from)
    {
#if defined(__SSE2__)
        std::size_t i = from;
        for (; i + 16 <= text.size(); i += 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')),
                                                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}'))),
                                               _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
            if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found)); mask != 0)
                return i + static_cast<std::size_t>(std::countr_zero(mask));
        }
        return NextSpecialPortable(text, i);
#else
        return NextSpecialPortable(text, from);
#endif
    }

    // The same a byte at a time; it also finishes the last bytes of a block search.
    static std::size_t NextSpecialPortable(std::string_view text, std::size_t from)
    {
        std::size_t i = from;
        while (i < text.size() && text[i] != '{' && text[i] != '}' && text[i] != '\\')
            ++i;
        return i;
    }

    // The end of a control word whose name begins at from: the first white space, brace, or backslash
    // not followed by another one, or text.size(); a pair of backslashes belongs to the word. Where SSE2
    // is available the first sixteen bytes are tested at once, which spares the mispredicted branch at
    // the end of nearly every word (a sixth of the merger's time); elsewhere as WordEndPortable.
    static std::size_t WordEnd(std::string_view text, std::size_t from)
    {
#if defined(__SSE2__)
        if (from + 16 <= text.size())
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
            // Tab, LF, VT, FF and CR are 9 to 13: less than 5 after subtracting 9, unsigned.
            const __m128i control = _mm_sub_epi8(bytes, _mm_set1_epi8(9));
            const __m128i isControl = _mm_cmpeq_epi8(_mm_min_epu8(control, _mm_set1_epi8(4)), control);
            const __m128i found = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')),
                             _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}'))),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')),
                             _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')), isControl)));
            if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found)); mask != 0)
            {
                const std::size_t end = from + static_cast<std::size_t>(std::countr_zero(mask));
                if (text[end] != '\\' || end + 1 == text.size() || text[end + 1] != '\\')
                    return end;
            }
        }
#endif
        return WordEndPortable(text, from);
    }

    // The same a byte at a time.
    static std::size_t WordEndPortable(std::string_view text, std::size_t from)
    {
        std::size_t i = from;
        while (i < text.size())
        {
            const char c = text[i];
            if (c == '\\' && i + 1 < text.size() && text[i + 1] == '\\')
                i += 2;
            else if (c == '{' || c == '}' || c == '\\' || c == ' ' || (c >= '\t' && c <= '\r'))
                break;
            else
                ++i;
        }
        return i;
    }
};
} // namespace quorvane
