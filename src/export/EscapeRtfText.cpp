#include "export/EscapeRtfText.h"

#include "model/Utf16.h"

#include <cstdint>

namespace quorvane
{
// Backslashes and braces pass through unescaped, so callers must handle them first.
void AppendRtfUnit(std::string& out, char16_t unit)
{
    if (unit < 0x80)
    {
        out.push_back(static_cast<char>(unit));
        return;
    }
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(unit));
    out.push_back('?');
}

std::string EscapeRtfText(std::string_view text)
{
    const std::u16string units = Utf16::FromUtf8(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char16_t unit = units[i];
        if (unit == u'\\' || unit == u'{' || unit == u'}')
        {
            out.push_back('\\');
            out.push_back(static_cast<char>(unit));
        }
        else if (unit == u'\r')
        {
            // A lone CR breaks the paragraph too; a lone LF goes out as a plain byte.
            out += " \r\n\\par\r\n";
            // Only the LF of a CR LF pair belongs to the break; any other byte is text.
            if (i + 1 < units.size() && units[i + 1] == u'\n')
                ++i;
        }
        else
        {
            AppendRtfUnit(out, unit);
        }
    }
    return out;
}
} // namespace quorvane
