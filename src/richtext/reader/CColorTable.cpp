/*
 * Gathers colour components from control words and stores an entry at each semicolon in the text.
 */
#include "richtext/reader/CColorTable.h"

#include <algorithm>

namespace quorvane
{
void CColorTable::Begin()
{
    m_colors.clear();
    m_red = m_green = m_blue = -1;
    // The document builder compares this count to know when its cached character formats are out
    // of date.
    ++m_changes;
}

void CColorTable::OnWord(RtfKeyword keyword, int param)
{
    if (keyword == RtfKeyword::Red)
        m_red = std::clamp(param, 0, 255);
    else if (keyword == RtfKeyword::Green)
        m_green = std::clamp(param, 0, 255);
    else if (keyword == RtfKeyword::Blue)
        m_blue = std::clamp(param, 0, 255);
}

void CColorTable::AddText(QStringView text)
{
    for (QChar c : text)
    {
        if (c != u';')
            continue;
        // A component of -1 was not given: a lone semicolon stores an invalid colour, while red
        // 255 alone stores 255, 0, 0.
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_colors.emplace_back();
        else
            m_colors.emplace_back(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0));
        m_red = m_green = m_blue = -1;
        ++m_changes;
    }
}

QColor CColorTable::Color(int index) const
{
    if (index <= 0 || index >= qsizetype(m_colors.size()))
        return {};
    return m_colors[index];
}
} // namespace quorvane
