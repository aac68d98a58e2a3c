#include "export/CRtfColorTable.h"

#include "export/RtfNumber.h"

namespace quorvane
{
namespace
{
// Reads the control word `word` and its number at pos; false (pos unchanged) when either is missing.
bool ReadComponent(std::string_view text, std::size_t& pos, std::string_view word, int& value)
{
    if (text.substr(pos, word.size()) != word)
        return false;
    std::size_t numberPos = pos + word.size();
    const std::optional<int> number = RtfNumber::Parse(text, numberPos);
    if (!number)
        return false;
    value = *number;
    pos = numberPos;
    return true;
}
} // namespace

CRtfColorTable::CRtfColorTable()
{
    FindOrAdd(0, 0, 0);
}

int CRtfColorTable::FindOrAdd(int red, int green, int blue)
{
    const auto [found, added] =
        m_numberByColor.emplace(std::make_tuple(red, green, blue), static_cast<int>(m_entries.size()));
    if (added)
        m_entries.push_back({found->second, red, green, blue});
    return found->second;
}

void CRtfColorTable::MergeColorTable(std::string_view groupText)
{
    m_map.Clear();
    std::size_t pos = std::string_view("{\\colortbl").size();
    int index = 0;
    while (pos < groupText.size() && groupText[pos] != '}')
    {
        // The components given, in this order; the rest stay 0 (a bare ";" is black).
        int red = 0;
        int green = 0;
        int blue = 0;
        std::size_t read = pos;
        if (ReadComponent(groupText, read, "\\red", red) && ReadComponent(groupText, read, "\\green", green))
            ReadComponent(groupText, read, "\\blue", blue);

        const std::size_t semicolon = groupText.find(';', pos);
        if (semicolon == std::string_view::npos)
            return; // an entry cut short ends the merge
        pos = semicolon + 1;
        m_map.Add(index, FindOrAdd(red, green, blue));
        ++index;
    }
}

std::string CRtfColorTable::FormatTable() const
{
    std::string out = "{\\colortbl";
    for (const Entry& entry : m_entries)
    {
        out += "\\red" + std::to_string(entry.red) + "\\green" + std::to_string(entry.green) + "\\blue" +
               std::to_string(entry.blue) + ";";
    }
    out += "}\r\n";
    return out;
}
} // namespace quorvane
