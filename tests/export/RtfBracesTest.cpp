#include "export/RtfBraces.h"
#include "export/RtfScan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quorvane
{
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

// A control word ends at white space, a brace or a lone backslash; a pair of backslashes runs on. The
// block search must agree with the portable one on words of every length up to two blocks, ended by each
// stop, with and without a pair in them.
TEST(RtfScan, FindsTheEndOfAWordFromEveryStart)
{
    const struct
    {
        std::string text;
        std::size_t end;
    } cases[] = {{"fs20 x", 4}, {"b\\\\x\\i", 4}, {"par", 3}, {"b0\tx", 2}, {"'e9s{", 4}, {"", 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(RtfScan::WordEndPortable(c.text, 0), c.end) << c.text;
        EXPECT_EQ(RtfScan::WordEnd(c.text, 0), c.end) << c.text;
    }
    for (const char stop : {' ', '\t', '\n', '\v', '\f', '\r', '{', '}', '\\'})
    {
        for (std::size_t length = 0; length <= 40; ++length)
        {
            for (const bool pair : {false, true})
            {
                std::string text(length, 'x');
                if (pair && length >= 2)
                    text.replace(length / 2, 2, "\\\\");
                text += stop;
                text += "abcdefghijklmnopqrstuvwxyz";
                for (std::size_t from = 0; from <= length; ++from)
                {
                    EXPECT_EQ(RtfScan::WordEnd(text, from), RtfScan::WordEndPortable(text, from))
                        << "length " << length << ", from " << from;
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
} // namespace quorvane
