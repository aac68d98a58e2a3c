#pragma once

#include "richtext/reader/RtfKeyword.h"

#include <QHash>
#include <QStringView>

#include <array>

namespace quorvane
{
// The list definitions of \listtable and the \ls numbers of \listoverridetable that refer to them.
class CListTable
{
public:
    void OnListWord(RtfKeyword keyword, int param);
    void OnOverrideWord(RtfKeyword keyword, int param);
    // Text of the level being read (\leveltext).
    void AddLevelText(QStringView text);

    // The \levelnfc of a level of the list that an \ls number refers to; -1 when the tables do not give it.
    int NumberFormat(int listOverride, int level) const;
    // The first character of that level's text (a bullet's glyph); 0 when the tables do not give it.
    char16_t Glyph(int listOverride, int level) const;

private:
    static constexpr int LEVELS = 9; // \ilvl 0 to 8

    // What the definitions of one \listid give: where several share the id, a later one's levels replace
    // an earlier one's, so that a look-up asks one entry, however many definitions there are.
    struct Levels
    {
        std::array<int, LEVELS> numberFormats{};
        std::array<char16_t, LEVELS> glyphs{};
        int count = 0; // levels given
    };
    struct Definition
    {
        int id = 0;
        Levels levels;
        int levelsRead = 0; // the last level read is numberFormats[levelsRead - 1], when that is a level kept
    };
    static void Merge(const Levels& later, Levels& into);
    // The levels of the list that an \ls number refers to, and how many of them are given.
    const Levels* LevelsOf(int listOverride, int level) const;

    QHash<int, Levels> m_byId; // the definitions read before the one being read
    Definition m_definition;   // the last definition, whose words may still come
    bool m_hasDefinition = false;
    QHash<int, int> m_overrides; // \ls -> \listid
    int m_overrideListId = 0;
};
} // namespace quorvane
