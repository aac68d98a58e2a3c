#include "export/RtfBraces.h"
#include "export/RtfScan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{
using namespace std::string_literals;

// Both scanners, the block one and the portable one that stands in for it where SSE2 is missing, against
// a plain search, for every start in texts that put each special byte at every place of two blocks,
// among bytes that differ from a special one in a single bit.
TEST(RtfScan, FindsTheNextBraceOrBackslashFromEveryStart)
{
    const std::string filler = "a\xFB\xFD\xDCz\x7A\x7C\x5D\x00\x80\xFF"s;
    for (const char special : {'{', '}', '\\'})
    {
        for (std::size_t length = 0; length <= 40; ++length)
        {
            for (std::size_t at = 0; at <= length; ++at)
            {
                std::string text;
                for (std::size_t i = 0; i < length; ++i)
                    text.push_back(filler[i % filler.size()]);
                if (at < length)
                    text[at] = special;
                for (std::size_t from = 0; from <= length; ++from)
                {
                    const std::size_t found = text.find_first_of("{}\\", from);
                    const std::size_t expected = found == std::string::npos ? text.size() : found;
                    EXPECT_EQ(RtfScan::NextSpecial(text, from), expected)
                        << "length " << length << ", special at " << at << ", from " << from;
                    EXPECT_EQ(RtfScan::NextSpecialPortable(text, from), expected)
                        << "length " << length << ", special at " << at << ", from " << from;
                }
            }
        }
    }
}

TEST(RtfBraces, ReadsGroupsAsAReaderDoes)
{
    const struct
    {
        std::string text;
        bool wellFormed;
    } cases[] = {
        {"{a\\{b\\}c\\\\}", true},
        {"{\\pict\\bin3 }}{}", true},
        {"{\\pict\\bin3 }}{", false},
        {"{\\pict\\bin2{}}", true},
        {"{\\bin9 ab}", false},
        {"{\\binfsxn2 x}", true},
        {"{\\'e9\\'0A}", true},
        {"{\\'e}", false},
        {"{\\'", false},
        {"{x}\\", false},
        {"}{", false},
        {"{{}", false},
        {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfBraces::IsWellFormed(c.text), c.wellFormed) << c.text;

    std::ptrdiff_t depth = 1;
    EXPECT_EQ(RtfBraces::FindGroupEnd("\\pict\\bin3 }}{}x", 0, depth), 15u);
    EXPECT_EQ(depth, 0);
    depth = 1;
    EXPECT_EQ(RtfBraces::FindGroupEnd("{a}\\bin5 ab", 0, depth), 11u);
    EXPECT_EQ(depth, 1);
}
} // namespace
