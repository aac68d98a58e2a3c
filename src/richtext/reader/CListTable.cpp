/*
 * Builds the list definitions word by word and answers which number format or glyph a level has.
 * The definition being read stays in m_definition until the next one begins and moves it into
 * m_byId, so the last one remains there. A look-up goes from the override number to the list id,
 * then asks m_definition before m_byId.
 */
#include "richtext/reader/CListTable.h"

#include <algorithm>

namespace quorvane
{
void CListTable::OnListWord(RtfKeyword keyword, int param)
{
    if (keyword == RtfKeyword::List)
    {
        // The merge waits for the next definition because the id may come after the levels, and
        // until then the key is not known.
        if (m_hasDefinition)
            Merge(m_definition.levels, m_byId[m_definition.id]);
        m_definition = Definition{};
        m_hasDefinition = true;
    }
    else if (!m_hasDefinition)
        return;
    else if (keyword == RtfKeyword::ListLevel)
    {
        // Levels beyond the last that \ilvl can name are counted, so that their words are not taken for
        // another's.
        m_definition.levelsRead = std::min(m_definition.levelsRead + 1, LEVELS + 1);
        // A tenth level makes levelsRead 10 while count stays 9, so its number format and text are
        // dropped instead of overwriting the ninth's.
        m_definition.levels.count = std::min(m_definition.levelsRead, LEVELS);
        if (m_definition.levelsRead <= LEVELS)
        {
            m_definition.levels.numberFormats[m_definition.levelsRead - 1] = 0;
            m_definition.levels.glyphs[m_definition.levelsRead - 1] = 0;
        }
    }
    else if (keyword == RtfKeyword::LevelNfc && m_definition.levelsRead > 0 &&
             m_definition.levelsRead <= LEVELS)
        m_definition.levels.numberFormats[m_definition.levelsRead - 1] = param;
    else if (keyword == RtfKeyword::ListId)
        m_definition.id = param;
}

void CListTable::Merge(const Levels& later, Levels& into)
{
    // Only the levels that the later definition gives are replaced: one level merged into nine
    // leaves the other eight and the count of nine.
    std::copy_n(later.numberFormats.begin(), later.count, into.numberFormats.begin());
    std::copy_n(later.glyphs.begin(), later.count, into.glyphs.begin());
    into.count = std::max(into.count, later.count);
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

void CListTable::AddLevelText(QStringView text)
{
    if (!m_hasDefinition || m_definition.levelsRead == 0 || m_definition.levelsRead > LEVELS)
        return;
    char16_t& glyph = m_definition.levels.glyphs[m_definition.levelsRead - 1];
    // The text begins with its length, a control character, and ends with a semicolon.
    for (QChar c : text)
    {
        if (glyph == 0 && c >= u' ' && c != u';')
            glyph = c.unicode();
    }
}

const CListTable::Levels* CListTable::LevelsOf(int listOverride, int level) const
{
    const int id = m_overrides.value(listOverride, -1);
    // The last definition is newer than the merged entry, so it wins; a level it does not give is
    // still looked for there.
    if (m_hasDefinition && m_definition.id == id && level < m_definition.levels.count)
        return &m_definition.levels;
    const auto found = m_byId.constFind(id);
    if (found != m_byId.constEnd() && level < found->count)
        return &*found;
    return nullptr;
}

int CListTable::NumberFormat(int listOverride, int level) const
{
    const Levels* levels = LevelsOf(listOverride, level);
    return levels ? levels->numberFormats[level] : -1;
}

char16_t CListTable::Glyph(int listOverride, int level) const
{
    const Levels* levels = LevelsOf(listOverride, level);
    return levels ? levels->glyphs[level] : char16_t(0);
}
} // namespace quorvane
