#pragma once

#include "richtext/reader/RtfKeyword.h"

#include <QHash>

#include <vector>

namespace quorvane
{
// The list definitions of \listtable and the \ls numbers of \listoverridetable that refer to them.
class CListTable
{
public:
    void OnListWord(RtfKeyword keyword, int param);
    void OnOverrideWord(RtfKeyword keyword, int param);

    // The \levelnfc of a level of the list that an \ls number refers to; -1 when the tables do not give it.
    int NumberFormat(int listOverride, int level) const;

private:
    struct Level
    {
        int numberFormat = 0;
    };
    struct Definition
    {
        int id = 0;
        std::vector<Level> levels;
    };

    std::vector<Definition> m_definitions;
    QHash<int, int> m_overrides; // \ls -> \listid
    int m_overrideListId = 0;
};
} // namespace quorvane
