#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finding the bytes that mean something to an RTF reader ("{", "}" and the backslash) in runs of text.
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
};
