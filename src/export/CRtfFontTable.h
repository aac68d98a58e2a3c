#pragma once

#include "export/CRtfNumberMap.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvane
{
// The font table of one export: eight initial fonts, then every face merged from the discussions, and
// the renumbering map of the discussion merged last.
class CRtfFontTable
{
public:
    struct Entry
    {
        int number = 0;
        std::string family; // one control word, such as \fswiss
        std::string extra;  // control words written after the family, such as \fcharset2
        std::string face;
    };

    // Fonts 3 and 7 are the export font: exportFace with \fcharset exportCharSet.
    CRtfFontTable(std::string_view exportFace, int exportCharSet);

    // Merges a discussion's font table group, which begins with "{\fonttbl". Faces not yet present are
    // added; the renumbering map is replaced by the discussion's numbers.
    void MergeFontTable(std::string_view groupText);

    // The export number for a discussion font number; 0 when the last merged table did not list it.
    int MapNumber(int n) const { return m_map.Find(n); }

    // The table as RTF, one entry per line.
    std::string FormatTable() const;

    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    // Merges one entry, given without its nested groups; false when it is cut short.
    bool MergeEntry(std::string_view entry);
    void Add(std::string family, std::string extra, std::string face);

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, int> m_numberByFace; // first entry with each face
    CRtfNumberMap m_map;
};
} // namespace quorvane
