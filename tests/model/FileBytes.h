#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane
{
// Spells out meeting-file bytes by hand, independently of the writer, for fixtures in tests.
class FileBytes
{
public:
    FileBytes& Word(std::uint16_t value)
    {
        m_bytes.push_back(static_cast<char>(value & 0xFF));
        m_bytes.push_back(static_cast<char>(value >> 8));
        return *this;
    }
    FileBytes& Long(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
        return *this;
    }
    // A String as the writer stores it: count including the NUL, the units, the NUL.
    FileBytes& Text(std::u16string_view units)
    {
        Word(static_cast<std::uint16_t>(units.size() + 1));
        for (const char16_t unit : units)
            Word(unit);
        return Word(0);
    }
    // A String with exactly these units and this count (no NUL added).
    FileBytes& RawText(std::u16string_view units)
    {
        Word(static_cast<std::uint16_t>(units.size()));
        for (const char16_t unit : units)
            Word(unit);
        return *this;
    }
    FileBytes& Bytes(std::string_view bytes)
    {
        m_bytes.append(bytes);
        return *this;
    }
    FileBytes& Discussion(std::string_view bytes)
    {
        Long(static_cast<std::int32_t>(bytes.size()));
        return Bytes(bytes);
    }
    // Year, month, day of week, day.
    FileBytes& Date(std::uint16_t year, std::uint16_t month, std::uint16_t dayOfWeek, std::uint16_t day)
    {
        return Word(year).Word(month).Word(dayOfWeek).Word(day);
    }

    const std::string& Str() const { return m_bytes; }

    // The small version-3 fixture (small-v3.met) up to and including its location.
    static FileBytes SmallMeetingHead()
    {
        FileBytes bytes;
        bytes.Text(u"Pellimore").Long(3).Text(u"Q").Date(2026, 12, 2, 15).Word(9).Word(30).Word(10).Word(0);
        bytes.Text(u"Room");
        return bytes;
    }

private:
    std::string m_bytes;
};
} // namespace quorvane
