/*
 * Gathers one font entry at a time, starting from its number, and stores it under that number when
 * a semicolon or the group's end comes. Look-ups take a negative number as the default font.
 */
#include "richtext/reader/CFontTable.h"

namespace quorvane
{
void CFontTable::Begin()
{
    m_name.clear();
}

void CFontTable::OnWord(RtfKeyword keyword, int param)
{
    if (keyword == RtfKeyword::Font)
    {
        m_number = param;
        m_charset = -1;
        m_name.clear();
    }
    else if (keyword == RtfKeyword::Fcharset)
        m_charset = param;
}

void CFontTable::AddText(QStringView text)
{
    for (QChar c : text)
    {
        if (c == u';')
        {
            AddFont();
            m_name.clear();
        }
        else
            m_name.append(c);
    }
}

void CFontTable::EndGroup()
{
    // A semicolon has already stored the entry and emptied the name, so the group's end adds
    // nothing more.
    if (m_name.isEmpty())
        return;
    AddFont();
    m_name.clear();
}

void CFontTable::AddFont()
{
    m_fonts.insert(m_number, Font{m_name.trimmed(), m_charset});
    ++m_changes;
}

int CFontTable::Charset(int font) const
{
    return m_fonts.value(font >= 0 ? font : m_default).charset;
}

QString CFontTable::Name(int font) const
{
    const auto found = m_fonts.constFind(font >= 0 ? font : m_default);
    if (found != m_fonts.constEnd())
        return found->name;
    return m_fonts.value(m_default).name;
}
} // namespace quorvane
