#include "export/CRtfFontTable.h"

#include "export/EscapeRtfText.h"
#include "export/RtfNumber.h"
#include "model/Utf16.h"

namespace
{
bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A face as it goes between the blank and the ";" of an entry. Hexadecimal escapes (\'hh) and Unicode
// escapes (\uN) are the RTF spelling of non-ASCII faces and stay; every other backslash and every brace
// is escaped, so no face can open or close a group of the document.
std::string EscapeFace(std::string_view face)
{
    const std::u16string units = Utf16::FromUtf8(face);
    std::string out;
    out.reserve(face.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char16_t c = units[i];
        if (c == u'\\')
        {
            const auto at = [&](std::size_t k) { return i + k < units.size() ? units[i + k] : u'\0'; };
            const bool hexEscape = at(1) == u'\'' && IsHexDigit(at(2)) && IsHexDigit(at(3));
            const bool unicodeEscape = at(1) == u'u' && ((at(2) >= u'0' && at(2) <= u'9') ||
                                                         (at(2) == u'-' && at(3) >= u'0' && at(3) <= u'9'));
            if (!hexEscape && !unicodeEscape)
                out.push_back('\\');
            out.push_back('\\');
        }
        else if (c == u'{' || c == u'}')
        {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        }
        else
        {
            AppendRtfUnit(out, c);
        }
    }
    return out;
}

// Family and extra are control words; a brace ends them (what follows it belongs to a nested group).
std::string ControlWords(std::string_view text)
{
    return std::string(text.substr(0, text.find_first_of("{}")));
}
} // namespace

CRtfFontTable::CRtfFontTable(std::string_view exportFace, int exportCharSet)
{
    const std::string exportExtra = "\\fcharset" + std::to_string(exportCharSet);
    Add("\\fswiss", "", "MS Sans Serif");
    Add("\\froman", "\\fcharset2", "Symbol");
    Add("\\fswiss", "\\fprq2", "System");
    Add("\\fnil", exportExtra, std::string(exportFace));
    Add("\\fswiss", "", "MS Sans Serif");
    Add("\\fswiss", "\\fprq1", "Courier New");
    Add("\\froman", "\\fprq2", "Times New Roman");
    Add("\\fnil", exportExtra, std::string(exportFace));
}

void CRtfFontTable::Add(std::string family, std::string extra, std::string face)
{
    const int number = static_cast<int>(m_entries.size());
    m_numberByFace.emplace(face, number);
    m_entries.push_back({number, std::move(family), std::move(extra), std::move(face)});
}

void CRtfFontTable::MergeFontTable(std::string_view groupText)
{
    m_map.Clear();
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t pos = std::string_view("{\\fonttbl").size();
    while (pos < groupText.size() && groupText[pos] == '{')
    {
        // Every step below searches forward only; an entry cut short ends the merge.
        std::size_t numberPos = pos + 3;
        if (numberPos > groupText.size())
            return;
        const std::size_t familyStart = groupText.find('\\', numberPos);
        const std::optional<int> number = RtfNumber::Parse(groupText, numberPos);
        if (familyStart == npos)
            return;
        const std::size_t familyEnd = groupText.find_first_of("\\ ", familyStart + 1);
        if (familyEnd == npos)
            return;
        std::size_t blank = familyEnd;
        if (groupText[familyEnd] == '\\')
        {
            blank = groupText.find(' ', familyEnd);
            if (blank == npos)
                return;
        }
        const std::size_t semicolon = groupText.find(';', blank + 1);
        if (semicolon == npos)
            return;
        const std::string face(groupText.substr(blank + 1, semicolon - blank - 1));
        pos = semicolon + 2;

        int exportNumber = 0;
        if (const auto found = m_numberByFace.find(face); found != m_numberByFace.end())
        {
            exportNumber = found->second;
        }
        else
        {
            exportNumber = static_cast<int>(m_entries.size());
            Add(ControlWords(groupText.substr(familyStart, familyEnd - familyStart)),
                ControlWords(groupText.substr(familyEnd, blank - familyEnd)), face);
        }
        // A number that cannot be read cannot be referred to either.
        if (number)
            m_map.Add(*number, exportNumber);
    }
}

std::string CRtfFontTable::FormatTable() const
{
    std::string out = "{\\fonttbl\r\n";
    for (const Entry& entry : m_entries)
    {
        out += "   {\\f" + std::to_string(entry.number) + entry.family + entry.extra + " " +
               EscapeFace(entry.face) + ";}\r\n";
    }
    out += "}\r\n";
    return out;
}
