#include "messaging/RtfPlainText.h"

#include <gtest/gtest.h>

namespace quorvane
{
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

// Escaped bytes are characters of the document's code page, or of the charset of the font in use.
TEST(RtfPlainText, DecodesBytesInTheirCodePage)
{
    const struct
    {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1252 \\'93quoted\\'94 \\'96 \\'80 5}",
         "\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x80\x93 \xe2\x82\xac 5"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}",
         "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
        {"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial CYR;}}\\f0 caf\\'e9 "
         "{\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2} \\'e9}",
         "caf\xc3\xa9 \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xc3\xa9"},
        // A character of two bytes, whether escaped or not; an unknown page is read as 1252.
        {"{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96{}}", "\xe6\x97\xa5\xef\xbf\xbd"},
        {"{\\rtf1\\ansi\\ansicpg99999 \\'80}", "\xe2\x82\xac"},
        // A Unicode character outside the basic plane, as two halves.
        {"{\\rtf1\\uc1\\u-10179?\\u-8704?}", "\xf0\x9f\x98\x80"}};
    for (const auto& c : cases)
        EXPECT_EQ(quorvane::RtfPlainText(c.rtf), c.text) << c.rtf;
}
} // namespace
} // namespace quorvane
