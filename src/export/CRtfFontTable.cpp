#include "export/CRtfFontTable.h"

#include "export/EscapeRtfText.h"
#include "export/RtfBraces.h"
#include "export/RtfNumber.h"
#include "export/RtfScan.h"
#include "model/Utf16.h"

#include <algorithm>

namespace quorvane
{
namespace
{
bool IsHexDigit(char16_t c)
{
    return c < 0x80 && RtfBraces::IsHexDigit(static_cast<char>(c));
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

// Family and extra are control words: anything else between them (text, a brace, an escape, binary
// data) would change how the table reads, so only whole words stay, and never \bin.
std::string ControlWords(std::string_view text)
{
    std::string words;
    std::size_t i = 0;
    while ((i = text.find('\\', i)) != std::string_view::npos)
    {
        std::size_t end = i + 1;
        while (end < text.size() && RtfBraces::IsLetter(text[end]))
            ++end;
        const std::string_view name = text.substr(i + 1, end - i - 1);
        if (end < text.size() && text[end] == '-' && end + 1 < text.size() &&
            RtfBraces::IsDigit(text[end + 1]))
            ++end;
        while (end < text.size() && RtfBraces::IsDigit(text[end]))
            ++end;
        if (!name.empty() && name != "bin")
            words += text.substr(i, end - i);
        i = end;
    }
    return words;
}

// An entry of a font table as its own level reads, without its nested groups (\*\panose, \*\falt and the
// like). A group that ends a control word leaves a blank in its place, so the word stays a word.
std::string EntryWithoutGroups(std::string_view entry)
{
    std::string flat;
    flat.reserve(entry.size());
    std::size_t i = 0;
    while (i < entry.size())
    {
        const std::size_t special = RtfScan::NextSpecial(entry, i);
        flat += entry.substr(i, special - i);
        if (special == entry.size())
            break;
        if (entry[special] == '\\')
        {
            flat += entry.substr(special, 2);
            i = special + 2;
        }
        else if (entry[special] == '{' && special > 0)
        {
            std::ptrdiff_t depth = 1;
            i = RtfBraces::FindGroupEnd(entry, special + 1, depth);
            if (RtfBraces::EndsInControlWord(flat))
                flat += ' ';
        }
        else
        {
            flat += entry[special];
            i = special + 1;
        }
    }
    return flat;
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
    std::size_t pos = std::string_view("{\\fonttbl").size();
    while (pos < groupText.size() && groupText[pos] == '{')
    {
        std::ptrdiff_t depth = 1;
        const std::size_t end = RtfBraces::FindGroupEnd(groupText, pos + 1, depth);
        // An entry cut short ends the merge.
        if (depth != 0 || !MergeEntry(EntryWithoutGroups(groupText.substr(pos, end - pos))))
            return;
        pos = end;
    }
}

bool CRtfFontTable::MergeEntry(std::string_view entry)
{
    // Every step below searches forward only, inside the entry.
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t numberPos = 3;
    if (numberPos > entry.size())
        return false;
    const std::size_t familyStart = entry.find('\\', numberPos);
    const std::optional<int> number = RtfNumber::Parse(entry, numberPos);
    if (familyStart == npos)
        return false;
    const std::size_t familyEnd = entry.find_first_of("\\ ", familyStart + 1);
    if (familyEnd == npos)
        return false;
    std::size_t blank = familyEnd;
    if (entry[familyEnd] == '\\')
    {
        blank = entry.find(' ', familyEnd);
        if (blank == npos)
            return false;
    }
    // The face ends at the ";", or at the entry's closing brace when a writer left the ";" out.
    const std::size_t faceEnd = std::min(entry.find(';', blank + 1), entry.size() - 1);
    const std::string face(entry.substr(blank + 1, faceEnd - blank - 1));

    int exportNumber = 0;
    if (const auto found = m_numberByFace.find(face); found != m_numberByFace.end())
    {
        exportNumber = found->second;
    }
    else
    {
        exportNumber = static_cast<int>(m_entries.size());
        Add(ControlWords(entry.substr(familyStart, familyEnd - familyStart)),
            ControlWords(entry.substr(familyEnd, blank - familyEnd)), face);
    }
    // A number that cannot be read cannot be referred to either.
    if (number)
        m_map.Add(*number, exportNumber);
    return true;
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
} // namespace quorvane
