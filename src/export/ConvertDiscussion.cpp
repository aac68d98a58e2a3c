/*
 * Turns one discussion into an RTF fragment by one of two routes: plain text is escaped and
 * wrapped here, and RTF goes through CDiscussionMerger, which also gets the export's font and
 * colour tables.
 */
#include "export/ConvertDiscussion.h"

#include "export/CDiscussionMerger.h"
#include "export/EscapeRtfText.h"

#include <string_view>

namespace quorvane
{
namespace
{
void AppendPlainText(std::string& out, std::string_view text)
{
    // Each trailing CR LF would otherwise become an empty paragraph before the closing \par.
    while (text.size() >= 2 && text.ends_with("\r\n"))
        text.remove_suffix(2);
    // Font 7 is the export font in CRtfFontTable; \fs counts half points, so 20 is 10 point.
    out += "{\\rtf1{\\f7\\fs20 ";
    out += EscapeRtfText(text);
    out += " \\par}\r\n}";
}
} // namespace

void AppendDiscussion(std::string& out, const char* bytes, std::size_t length, bool inAction,
                      CRtfFontTable& fonts, CRtfColorTable& colors)
{
    if (length == 0)
        return;
    const std::string_view input(bytes, length);
    if (length > 4 && !input.starts_with("{\\pwi") && !input.starts_with("{\\rtf"))
        AppendPlainText(out, input);
    else
        CDiscussionMerger(input, inAction, fonts, colors, out).Run();
}

std::string ConvertDiscussion(const char* bytes, std::size_t length, bool inAction, CRtfFontTable& fonts,
                              CRtfColorTable& colors)
{
    std::string out;
    AppendDiscussion(out, bytes, length, inAction, fonts, colors);
    return out;
}
} // namespace quorvane
