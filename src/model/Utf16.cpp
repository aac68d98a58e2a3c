/*
 * Converts text by decoding each code point to a number and encoding it again in the other form.
 * FromUtf8 lets the lead byte narrow the range of the second byte, then passes the code point to
 * AppendUnits; ToUtf8 joins surrogate pairs and encodes them through AppendUtf8. Broken input
 * becomes U+FFFD and reading goes on behind it, so both loops advance on every pass.
 */
#include "model/Utf16.h"

#include <cstdint>

namespace quorvane
{
namespace
{
constexpr char32_t REPLACEMENT = 0xFFFD;

void AppendUnits(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000)
    {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // The 20 bits left after the subtraction are split between two surrogates: U+1F600 leaves
    // 0xF600, giving 0xD83D and 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

} // namespace

std::u16string Utf16::FromUtf8(std::string_view text)
{
    std::u16string out;
    // Enough for any input: no byte adds more than one unit, and a four-byte sequence adds two.
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n)
    {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80)
        {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte (no overlongs, no surrogates,
        // nothing above U+10FFFF).
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            cp = lead & 0x1F;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            cp = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
        {
            out.push_back(static_cast<char16_t>(REPLACEMENT));
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j < length && i + j < n; ++j)
        {
            const auto next = static_cast<std::uint8_t>(text[i + j]);
            // The byte that breaks a sequence is not consumed, as it may start the next character:
            // E2 82 41 gives one U+FFFD and then the letter A.
            if (next < low || next > high)
                break;
            cp = (cp << 6) | (next & 0x3F);
            // The narrowed range holds for the second byte only; later ones may be anything from
            // 0x80 to 0xBF.
            low = 0x80;
            high = 0xBF;
        }
        AppendUnits(out, j == length ? cp : REPLACEMENT);
        i += j;
    }
    return out;
}

std::string Utf16::ToUtf8(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    const std::size_t n = units.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const char16_t unit = units[i];
        if (unit < 0x80)
        {
            out.push_back(static_cast<char>(unit));
        }
        else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 &&
                 units[i + 1] <= 0xDFFF)
        {
            // The reverse of AppendUnits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        }
        else if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            // Only this unit is replaced; the next one is examined on its own.
            AppendUtf8(out, REPLACEMENT);
        }
        else
        {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

void Utf16::AppendUtf8(std::string& out, char32_t cp)
{
    // Each trailing byte carries six bits and the lead byte the rest: U+20AC becomes E2 82 AC.
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
} // namespace quorvane
