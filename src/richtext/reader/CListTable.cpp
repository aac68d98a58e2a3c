#include "richtext/reader/CListTable.h"

namespace quorvane
{
void CListTable::OnListWord(RtfKeyword keyword, int param)
{
    if (keyword == RtfKeyword::List)
        m_definitions.emplace_back();
    else if (m_definitions.empty())
        return;
    else if (keyword == RtfKeyword::ListLevel)
        m_definitions.back().levels.emplace_back();
    else if (keyword == RtfKeyword::LevelNfc && !m_definitions.back().levels.empty())
        m_definitions.back().levels.back().numberFormat = param;
    else if (keyword == RtfKeyword::ListId)
        m_definitions.back().id = param;
}

void CListTable::OnOverrideWord(RtfKeyword keyword, int param)
{
    if (keyword == RtfKeyword::ListOverride)
        m_overrideListId = 0;
    else if (keyword == RtfKeyword::ListId)
        m_overrideListId = param;
    else if (keyword == RtfKeyword::Ls)
        m_overrides.insert(param, m_overrideListId);
}

int CListTable::NumberFormat(int listOverride, int level) const
{
    int numberFormat = -1;
    const int id = m_overrides.value(listOverride, -1);
    for (const Definition& definition : m_definitions)
    {
        if (definition.id == id && qsizetype(definition.levels.size()) > level)
            numberFormat = definition.levels[level].numberFormat;
    }
    return numberFormat;
}
} // namespace quorvane
