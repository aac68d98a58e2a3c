#pragma once

#include "richtext/reader/RtfKeyword.h"

#include <cstddef>

namespace quorvane
{
// The character formatting of an RTF group.
struct CharProps
{
    int font = -1; // font number; -1 is the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int vertical = 0; // 1 superscript, 2 subscript
    int color = 0;    // colour table index; 0 is the automatic colour
    int background = 0;

    bool operator==(const CharProps&) const = default;
    // Takes a character formatting word; false when the word is none.
    bool Apply(RtfKeyword keyword, bool hasParam, int param);
};

std::size_t qHash(const CharProps& props, std::size_t seed = 0);
} // namespace quorvane
