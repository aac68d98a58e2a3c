#pragma once

#include "richtext/reader/RtfKeyword.h"

#include <QHash>
#include <QString>
#include <QStringView>

namespace quorvane
{
// The fonts of \fonttbl by number, with the character set that chooses their code page.
class CFontTable
{
public:
    void Begin();
    void OnWord(RtfKeyword keyword, int param);
    void AddText(QStringView text); // a semicolon ends a font's name
    void EndGroup();

    void SetDefault(int font)
    {
        m_default = font;
        ++m_changes;
    }
    // The charset of a font; -1 where it is unknown. Font -1 is the default font.
    int Charset(int font) const;
    // The charset of the font whose entry is being read.
    int CharsetBeingRead() const { return m_charset; }
    // The face of a font; an unknown font has the default font's face.
    QString Name(int font) const;
    // How often the names have changed.
    unsigned Changes() const { return m_changes; }

private:
    struct Font
    {
        QString name;
        int charset = -1;
    };
    void AddFont();

    QHash<int, Font> m_fonts;
    int m_default = 0;
    int m_number = 0;
    int m_charset = -1;
    QString m_name;
    unsigned m_changes = 0;
};
} // namespace quorvane
