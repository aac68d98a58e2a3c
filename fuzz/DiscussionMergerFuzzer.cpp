// Any bytes as a discussion: the merger must not crash, must stay inside its input, and the fragment and
// the export's font table must read as a reader reads them (every group closed, every escape whole, all
// binary data inside), so nothing a discussion holds can spoil the rest of the minutes; nor can it make the
// fragment grow out of proportion.
#include "export/CRtfColorTable.h"
#include "export/CRtfFontTable.h"
#include "export/ConvertDiscussion.h"
#include "export/RtfBraces.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const bool inAction = size > 0 && (data[0] & 1) != 0;
    quorvane::CRtfFontTable fonts("Tahoma", 1);
    quorvane::CRtfColorTable colors;
    const std::string fragment = quorvane::ConvertDiscussion(bytes, size, inAction, fonts, colors);
    if (!quorvane::RtfBraces::IsWellFormed(fragment) ||
        !quorvane::RtfBraces::IsWellFormed(fonts.FormatTable()))
        std::abort();
    // No byte grows more than a line break of plain text, which becomes " \r\n\par\r\n": the fragment
    // stays in proportion to its discussion.
    if (fragment.size() > 9 * size + 64)
        std::abort();

    // The same discussion merged again adds nothing to either table.
    const std::size_t fontCount = fonts.Entries().size();
    const std::size_t colorCount = colors.Entries().size();
    const std::string again = quorvane::ConvertDiscussion(bytes, size, inAction, fonts, colors);
    if (!quorvane::RtfBraces::IsWellFormed(again) || fonts.Entries().size() != fontCount ||
        colors.Entries().size() != colorCount)
        std::abort();
    return 0;
}
