#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Finding the bytes that mean something to an RTF reader ("{", "}" and the backslash) in runs of text.
// A run costs one well-predicted branch per block of bytes instead of one per byte.
class RtfScan
{
public:
    // The position of the first "{", "}" or backslash at or after from, or text.size(). Sixteen bytes at
    // a time where SSE2 is available, else as NextSpecialPortable.
    static std::size_t NextSpecial(std::string_view text, std::size_t from)
    {
#if defined(__SSE2__)
        const std::size_t size = text.size();
        std::size_t i = from;
        for (; i + 16 <= size; i += 16)
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            const __m128i found = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}'))),
                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
            if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found)); mask != 0)
                return i + static_cast<std::size_t>(std::countr_zero(mask));
        }
        return Tail(text, i);
#else
        return NextSpecialPortable(text, from);
#endif
    }

    // The same in plain C++, eight bytes at a time: a byte equal to one of the three gives a zero byte
    // after an exclusive or, found with the usual bit trick.
    static std::size_t NextSpecialPortable(std::string_view text, std::size_t from)
    {
        const std::size_t size = text.size();
        std::size_t i = from;
        if constexpr (std::endian::native == std::endian::little)
        {
            constexpr std::uint64_t ONES = 0x0101010101010101ULL;
            constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;
            const auto zeroBytes = [](std::uint64_t v) { return (v - ONES) & ~v & HIGHS; };
            for (; i + 8 <= size; i += 8)
            {
                std::uint64_t word = 0;
                std::memcpy(&word, text.data() + i, 8);
                const std::uint64_t found =
                    zeroBytes(word ^ (ONES * '{')) | zeroBytes(word ^ (ONES * '}')) | zeroBytes(word ^ (ONES * '\\'));
                if (found != 0)
                    return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
            }
        }
        return Tail(text, i);
    }

private:
    static std::size_t Tail(std::string_view text, std::size_t i)
    {
        while (i < text.size() && text[i] != '{' && text[i] != '}' && text[i] != '\\')
            ++i;
        return i;
    }
};
