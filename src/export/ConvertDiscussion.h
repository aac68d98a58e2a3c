#pragma once

#include "export/CRtfColorTable.h"
#include "export/CRtfFontTable.h"

#include <cstddef>
#include <string>

namespace quorvane
{
// The RTF fragment that stands for one discussion inside the export: the discussion's fonts and colours
// are merged into the export's tables and its references renumbered, its text takes the body style (the
// action-body style when inAction), a fixed set of formatting is kept and everything else dropped.
// Plain text becomes one paragraph group. The fragment is always brace-balanced, whatever the input.
std::string ConvertDiscussion(const char* bytes, std::size_t length, bool inAction, CRtfFontTable& fonts,
                              CRtfColorTable& colors);

// The same fragment appended to out, without a text of its own in between.
void AppendDiscussion(std::string& out, const char* bytes, std::size_t length, bool inAction,
                      CRtfFontTable& fonts, CRtfColorTable& colors);
} // namespace quorvane
