#pragma once

#include "export/CRtfNumberMap.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quorvane
{
// The colour table of one export: black, then every colour merged from the discussions, and the
// renumbering map of the discussion merged last.
class CRtfColorTable
{
public:
    struct Entry
    {
        int number = 0;
        int red = 0;
        int green = 0;
        int blue = 0;
    };

    CRtfColorTable();

    // Merges a discussion's colour table group, which begins with "{\colortbl". Colours not yet present
    // are added; the renumbering map is replaced by the discussion's entry indexes.
    void MergeColorTable(std::string_view groupText);

    // The export number for a discussion colour index; 0 when the last merged table did not list it.
    int MapNumber(int n) const { return m_map.Find(n); }

    // The table as RTF, on one line.
    std::string FormatTable() const;

    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    int FindOrAdd(int red, int green, int blue);

    std::vector<Entry> m_entries;
    std::map<std::tuple<int, int, int>, int> m_numberByColor; // first entry with each colour
    CRtfNumberMap m_map;
};
} // namespace quorvane
