#include "messaging/RtfPlainText.h"

#include <gtest/gtest.h>

namespace
{
TEST(RtfPlainText, KeepsTheWordsAndDropsTheMarkup)
{
    const struct
    {
        const char* rtf;
        const char* text;
    } cases[] = {{"plain notes, not RTF", "plain notes, not RTF"},
                 {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl "
                  ";\\red192\\green0\\blue0;}\\f0\\fs20 The budget "
                  "was \\b approved\\b0 .\\par\r\nRen\\'e9e \\cf1 agrees\\cf0 .\\par}",
                  "The budget was approved.\nRen\xc3\xa9"
                  "e agrees."},
                 {"{\\rtf1 a{\\*\\generator Riched20;}b{\\pict\\pngblip 89504e47}c}", "abc"},
                 {"{\\rtf1\\uc1 \\u8364?\\u-3913? \\uc0\\u26085 x\\tab y\\line z \\{\\}\\\\}",
                  "\xe2\x82\xac\xef\x82\xb7 \xe6\x97\xa5x\ty\nz {}\\"},
                 {"{\\rtf1 cut off \\", "cut off"},
                 {"{\\rtf1 }}}}{{{ unbalanced", " unbalanced"},
                 // A huge code is a replacement character; the "?" after it is its stand-in.
                 {"{\\rtf1 \\u99999999999999999999?big}", "\xef\xbf\xbd"
                                                          "big"}};
    for (const auto& c : cases)
        EXPECT_EQ(quorvane::RtfPlainText(c.rtf), c.text) << c.rtf;
}
} // namespace
