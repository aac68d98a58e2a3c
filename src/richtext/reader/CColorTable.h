#pragma once

#include "richtext/reader/RtfKeyword.h"

#include <QColor>
#include <QStringView>

#include <vector>

namespace quorvane
{
// The colours of \colortbl, numbered from 0 in the order of their entries.
class CColorTable
{
public:
    void Begin();
    void OnWord(RtfKeyword keyword, int param);
    void AddText(QStringView text); // a semicolon ends an entry

    // Invalid for 0, the automatic colour, for an entry with no components and for a number with no entry.
    QColor Color(int index) const;
    // How often the colours have changed.
    unsigned Changes() const { return m_changes; }

private:
    std::vector<QColor> m_colors;
    int m_red = -1;
    int m_green = -1;
    int m_blue = -1;
    unsigned m_changes = 0;
};
} // namespace quorvane
