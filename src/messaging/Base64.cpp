/*
 * Converts between bytes and base64 text, three bytes to four characters, by way of a 24-bit
 * group. Encode indexes ALPHABET with six bits at a time, and Decode goes back through VALUES, a
 * reverse table built from the same alphabet at compile time, so the two cannot drift apart.
 */
#include "messaging/Base64.h"

#include <array>
#include <cstdint>

namespace quorvane
{
namespace
{
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeValues()
{
    std::array<std::int8_t, 256> values{};
    // -1 marks a character outside the alphabet, '=' and line breaks included; Decode refuses the
    // text on meeting one.
    for (auto& v : values)
        v = -1;
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    return values;
}
constexpr std::array<std::int8_t, 256> VALUES = MakeValues();
} // namespace

std::string Base64::Encode(std::string_view bytes)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        const std::uint32_t group = (std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16) |
                                    (std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                                    std::uint32_t(static_cast<unsigned char>(bytes[i + 2]));
        text.push_back(ALPHABET[(group >> 18) & 63]);
        text.push_back(ALPHABET[(group >> 12) & 63]);
        text.push_back(ALPHABET[(group >> 6) & 63]);
        text.push_back(ALPHABET[group & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // The missing low bytes stay zero. One byte "M" (0x4D) gives the indexes 19 and 16, hence
        // "TQ==".
        std::uint32_t group = std::uint32_t(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2)
            group |= std::uint32_t(static_cast<unsigned char>(bytes[i + 1])) << 8;
        text.push_back(ALPHABET[(group >> 18) & 63]);
        text.push_back(ALPHABET[(group >> 12) & 63]);
        text.push_back(rest == 2 ? ALPHABET[(group >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<std::string> Base64::Decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4)
    {
        const bool last = i + 4 == text.size();
        // Padding counts only in the last group and only at its end; any other '=' is looked up
        // below and refused.
        const std::size_t padding =
            last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4 - padding; ++j)
        {
            const std::int8_t value = VALUES[static_cast<unsigned char>(text[i + j])];
            if (value < 0)
                return std::nullopt;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // Moves the bits to where a full group has them: "TQ==" gives 0x4D0, shifted by 12 to
        // 0x4D0000, whose top byte is "M".
        group <<= 6 * padding;
        bytes.push_back(static_cast<char>((group >> 16) & 0xFF));
        if (padding < 2)
            bytes.push_back(static_cast<char>((group >> 8) & 0xFF));
        if (padding < 1)
            bytes.push_back(static_cast<char>(group & 0xFF));
    }
    return bytes;
}
} // namespace quorvane
