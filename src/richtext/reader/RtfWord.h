#pragma once

#include "richtext/reader/RtfKeyword.h"

#include <string_view>

namespace quorvane
{
// A control word as the reader knows it.
struct RtfWord
{
    RtfKeyword keyword = RtfKeyword::Unknown;
    char16_t character = 0; // the character that a word such as \emdash stands for

    static RtfWord Find(std::string_view name);
};
} // namespace quorvane
