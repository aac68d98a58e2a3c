#include "ExportFixture.h"
#include "export/CRtfColorTable.h"
#include "export/CRtfFontTable.h"
#include "export/ConvertDiscussion.h"
#include "export/EscapeRtfText.h"
#include "export/RtfBraces.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvane
{
namespace
{
using namespace std::string_literals;

const std::string INITIAL_FONT_TABLE = std::string(ExportFixture::INITIAL_FONTS) + "}\r\n";

const std::string WORKED_EXAMPLE =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Tahoma;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 "
    "First \\b point\\b0\\par\r\n}";

struct MergeCase
{
    std::string input;
    std::string expected;
};

// Merges each discussion for an agenda item into fresh tables: the fragment must be the one expected,
// and fragment and font table must read as a reader reads them.
void ExpectFragments(const std::vector<MergeCase>& cases)
{
    for (const MergeCase& c : cases)
    {
        CRtfFontTable fonts("Tahoma", 1);
        CRtfColorTable colors;
        const std::string out = ConvertDiscussion(c.input.data(), c.input.size(), false, fonts, colors);
        EXPECT_EQ(out, c.expected) << c.input;
        EXPECT_TRUE(RtfBraces::IsWellFormed(out)) << c.input;
        EXPECT_TRUE(RtfBraces::IsWellFormed(fonts.FormatTable())) << c.input;
    }
}

class DiscussionMerger : public ::testing::Test
{
protected:
    std::string Merge(std::string_view input, bool inAction = false)
    {
        return ConvertDiscussion(input.data(), input.size(), inAction, m_fonts, m_colors);
    }

    CRtfFontTable m_fonts{"Tahoma", 1};
    CRtfColorTable m_colors;
};

TEST(EscapeRtfText, EscapesSpecialsLineBreaksAndNonAscii)
{
    const struct
    {
        std::string text;
        std::string expected;
    } cases[] = {
        {"Budget review", "Budget review"},
        {"a{b}c\\d", "a\\{b\\}c\\\\d"},
        {"one\r\ntwo", "one \r\n\\par\r\ntwo"},
        {"one\ntwo\tthree", "one\ntwo\tthree"},
        {"100% %s %d", "100% %s %d"},
        {"end\r\n", "end \r\n\\par\r\n"},
        // A CR without its LF still ends the line; the byte after it is text, not lost.
        {"a\rb", "a \r\n\\par\r\nb"},
        {"a\r", "a \r\n\\par\r\n"},
        {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\\u233? \\u8364?"},
        {"\xE4\xBC\x9A\xE8\xAD\xB0", "\\u20250?\\u-29840?"},
        // Beyond the basic plane: a surrogate pair, each unit as a signed 16-bit number.
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"},
        {"\xEF\xBF\xBF", "\\u-1?"},
        // A byte that is not UTF-8 becomes the replacement character instead of a raw high byte.
        {"a\xFF"
         "b",
         "a\\u-3?b"},
        {""s, ""s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeRtfText(c.text), c.expected) << c.text;
}

TEST(RtfTables, InitialTablesAreExact)
{
    EXPECT_EQ(CRtfFontTable("Tahoma", 1).FormatTable(), INITIAL_FONT_TABLE);
    EXPECT_EQ(CRtfColorTable().FormatTable(), "{\\colortbl\\red0\\green0\\blue0;}\r\n");
}

TEST(RtfTables, ExportFontFillsEntriesThreeAndSevenWithFaceEscaped)
{
    const std::string table = CRtfFontTable("Odd {Face} \\ \xC3\xA9", 0).FormatTable();
    const std::string entry = "\\fnil\\fcharset0 Odd \\{Face\\} \\\\ \\u233?;}\r\n";
    EXPECT_NE(table.find("   {\\f3" + entry), std::string::npos) << table;
    EXPECT_NE(table.find("   {\\f7" + entry), std::string::npos) << table;
    EXPECT_TRUE(RtfBraces::IsWellFormed(table));
}

TEST_F(DiscussionMerger, WorkedExampleComesOutByteForByte)
{
    EXPECT_EQ(Merge(WORKED_EXAMPLE),
              "{\\s1\\deftab720\\deflang1033\r\n\\pard\\f3\\fs20 First \\b point\\b0\\par\r\n}");
    EXPECT_EQ(Merge(WORKED_EXAMPLE, true),
              "{\\s13\\deftab720\\deflang1033\r\n\\pard\\li850\\f3\\fs20 First \\b point\\b0\\par\r\n}");
    EXPECT_EQ(m_fonts.MapNumber(0), 3);
    EXPECT_EQ(m_fonts.MapNumber(1), 1);
    // Both fonts were already there; nothing was added to either table.
    EXPECT_EQ(m_fonts.FormatTable(), INITIAL_FONT_TABLE);
    EXPECT_EQ(m_colors.Entries().size(), 1u);
}

TEST_F(DiscussionMerger, KeepsTheFixedFormattingAndDropsTheRest)
{
    ExpectFragments({
        {"", ""},
        // Short input goes through the merge, not the plain-text conversion.
        {"abc", "abc"},
        {"a\r\n", "a\r\n"},
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\\viewkind4\\ulnone\\li720\\fi-360\\pnindent0\\sa100\\qj\\cb2"
         "\\highlight1 x}",
         "{\\s1\\deftab720 x}"},
        {"{\\rtf1\\fs20\\b0\\ul\\tab\\lang1033\\li250\\fi-250\\pnindent250\\li2\\plain\\qc\\strike0\\i\\i0 "
         "x}",
         "{\\s1\\deftab720\\fs20\\b0\\ul\\tab\\lang1033\\li250\\fi-"
         "250\\pnindent250\\li2\\plain\\qc\\strike0\\i\\i0 x}"},
        // Hexadecimal escapes (with the text that runs on from them), bullets and Unicode words survive.
        {"{\\rtf1 Caf\\'e9s {\\pntext\\f1\\'B7\\tab}\\u8364? \\u-10179?\\u-8704?}",
         "{\\s1\\deftab720 Caf\\'e9s {\\pntext\\f0\\'B7\\tab}\\u8364? \\u-10179?\\u-8704?}"},
        // Literal braces and backslashes stay escaped and never open or close a group.
        {"{\\rtf1 a\\{b\\}c\\\\d}", "{\\s1\\deftab720 a\\{b\\}c\\\\d}"},
        {"{\\rtf1{\\info{\\title Minutes}{\\author Ann}{\\creatim\\yr2026}}Text\\par}",
         "{\\s1\\deftab720Text\\par}"},
        {"{\\pwi\\rtf1 Ink\\par}", "{\\s1\\deftab720 Ink\\par}"},
        // A line break stays; a table's cells end as tabs and its rows as paragraphs, so their words stay
        // apart.
        {"{\\rtf1 a\\line b\\trowd\\cellx100\\intbl c\\cell d\\cell\\row\\lin\\cells}",
         "{\\s1\\deftab720 a\\line b c\\tab d\\tab\\par\\lin}"},
        // A font reference the discussion's table did not list becomes \f0.
        {"{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}\\f0 a\\f5 b\\f99999999999 c}",
         "{\\s1\\deftab720\\f3 a\\f0 b\\f0 c}"},
        // White space after a backslash stays as it was; a backslash at the very end is dropped.
        {"{\\rtf1 a\\\r\nb}", "{\\s1\\deftab720 a\\\r\nb}"},
        {"ab\\", "ab"},
    });
}

TEST_F(DiscussionMerger, PlainTextBecomesOneEscapedParagraphGroup)
{
    EXPECT_EQ(Merge("Line one\r\nLine {two}\r\n\r\n", true),
              "{\\rtf1{\\f7\\fs20 Line one \r\n\\par\r\nLine \\{two\\} \\par}\r\n}");
    EXPECT_EQ(Merge("Caf\xC3\xA9 ok"), "{\\rtf1{\\f7\\fs20 Caf\\u233? ok \\par}\r\n}");
    EXPECT_EQ(Merge("\r\n\r\n\r\n"), "{\\rtf1{\\f7\\fs20  \\par}\r\n}");
}

TEST_F(DiscussionMerger, NewFaceIsAddedWithItsFamilyAndExtra)
{
    EXPECT_EQ(
        Merge("{\\rtf1{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}{\\f1\\fnil Tahoma;}}\\f0 a\\f1 b}"),
        "{\\s1\\deftab720\\f8 a\\f3 b}");
    const auto& entries = m_fonts.Entries();
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_NE(m_fonts.FormatTable().find("   {\\f8\\fswiss\\fprq2\\fcharset0 Arial;}\r\n}\r\n"),
              std::string::npos);
}

TEST_F(DiscussionMerger, SameDiscussionMergedTwiceAddsNothing)
{
    const std::string discussion = ExportFixture::ReadSample("richedit-bullets.rtf");
    const std::string first = Merge(discussion);
    const std::string fonts = m_fonts.FormatTable();
    const std::string colors = m_colors.FormatTable();
    EXPECT_EQ(Merge(discussion), first);
    EXPECT_EQ(m_fonts.FormatTable(), fonts);
    EXPECT_EQ(m_colors.FormatTable(), colors);
}

TEST_F(DiscussionMerger, ColoursMapEmptyFirstEntryToBlackAndReuseEqualColours)
{
    EXPECT_EQ(Merge("{\\rtf1{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green0\\blue255;}\\cf1 a\\cf2 "
                    "b\\cf0 c\\cf7 d}"),
              "{\\s1\\deftab720\\cf1 a\\cf2 b\\cf0 c\\cf0 d}");
    EXPECT_EQ(Merge("{\\rtf1{\\colortbl\\red0\\green0\\blue255;\\red7;\\red192\\green0\\blue0;}\\cf0 a\\cf1 "
                    "b\\cf2 c}"),
              "{\\s1\\deftab720\\cf2 a\\cf3 b\\cf1 c}");
    EXPECT_EQ(m_colors.FormatTable(), "{\\colortbl\\red0\\green0\\blue0;\\red192\\green0\\blue0;"
                                      "\\red0\\green0\\blue255;\\red7\\green0\\blue0;}"
                                      "\r\n");
}

TEST_F(DiscussionMerger, DiscussionWithoutTablesUsesTheLastMaps)
{
    Merge("{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl;\\red1\\green2\\blue3;}}");
    EXPECT_EQ(Merge("{\\rtf1\\f0 a\\cf1 b}"), "{\\s1\\deftab720\\f8 a\\cf1 b}");
}

TEST_F(DiscussionMerger, PictureGroupIsKeptByteForByte)
{
    const std::string picture =
        "{\\pict\\pngblip\\picw10\\pich10 \\f3\\cf9\\info 89504e47\r\n0d0a{x}\0\x01}"s;
    EXPECT_EQ(Merge("{\\rtf1 a" + picture + "b}"), "{\\s1\\deftab720 a" + picture + "b}");
    EXPECT_EQ(Merge("{\\rtf1{\\pict 0102"), "{\\s1\\deftab720{\\pict 0102}}");
}

// A kept group ends where a reader ends it: \binN is followed by N bytes of data, braces or not, and \'
// takes two hexadecimal digits. What the fragment holds must read the same way, so an escape cut short
// is left out and binary data cut short by the end keeps the count of the bytes that are there.
TEST_F(DiscussionMerger, KeptGroupEndsWhereAReaderEndsIt)
{
    ExpectFragments({
        {"{\\rtf1 a{\\pict\\bin3 }}{}b}", "{\\s1\\deftab720 a{\\pict\\bin3 }}{}b}"},
        {"{\\rtf1{\\pict\\bin2{}}x}", "{\\s1\\deftab720{\\pict\\bin2{}}x}"},
        {"{\\rtf1{\\pict{\\*\\blipuid\\bin1 {}\\bin2 \\}}x}",
         "{\\s1\\deftab720{\\pict{\\*\\blipuid\\bin1 {}\\bin2 \\}}x}"},
        {"{\\rtf1{\\pict\\bin10 ab", "{\\s1\\deftab720{\\pict\\bin2 ab}}"},
        {"{\\rtf1{\\pict\\bin99999999999999999999 ab}", "{\\s1\\deftab720{\\pict\\bin3 ab}}}"},
        {"{\\rtf1{\\pict\\bin4", "{\\s1\\deftab720{\\pict\\bin0 }}"},
        {"{\\rtf1{\\pict 0\\'4}x}", "{\\s1\\deftab720{\\pict 0}x}"},
        {"{\\rtf1{\\pict 0\\'e9\\'}x}", "{\\s1\\deftab720{\\pict 0\\'e9}x}"},
        {"{\\rtf1{\\pict 01\\'a", "{\\s1\\deftab720{\\pict 01}}"},
        // Binary data outside a picture is no text: the word goes with its data.
        {"{\\rtf1 a\\bin3 {}}b}", "{\\s1\\deftab720 ab}"},
        {"{\\rtf1 a\\bin9 {}}b}", "{\\s1\\deftab720 a}"},
        // A group that is dropped ends the same way.
        {"{\\rtf1{\\info\\bin2 }{}x}", "{\\s1\\deftab720x}"},
    });
}

// Header material of a word processor is no part of the discussion's text: a destination whose word the
// merger does not keep goes with everything in it, and of a picture with its fallback copy one stays.
TEST_F(DiscussionMerger, HeaderGroupsLeaveNoTextBehind)
{
    ExpectFragments({
        {"{\\rtf1{\\*\\generator Riched20 10.0.19041;}\\viewkind4 x}", "{\\s1\\deftab720 x}"},
        {"{\\rtf1{\\stylesheet{\\s0 Normal;}{\\*\\cs15 Endnote Characters;}}x}", "{\\s1\\deftab720x}"},
        {"{\\rtf1{\\*\\listtable{\\list{\\listname Bullets;}}}{\\listoverridetable{\\listoverride\\ls1}}x}",
         "{\\s1\\deftab720x}"},
        {"{\\rtf1{\\*\\rsidtbl \\rsid1}{\\*\\themedata 01}{\\*\\latentstyles{\\lsdlockedexcept Normal;}}"
         "{\\*\\datastore 02}{\\*\\fldinst HYPERLINK x}y}",
         "{\\s1\\deftab720y}"},
        // A destination the merger keeps stays whole.
        {"{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}x}",
         "{\\s1\\deftab720{\\*\\pn\\pnlvlblt{\\pntxtb\\'B7}}x}"},
        // The picture, not its fallback; a fallback without the picture is the picture.
        {"{\\rtf1{\\*\\shppict{\\pict\\pngblip 89}}\r\n{\\nonshppict{\\pict\\wmetafile8 01}}x}",
         "{\\s1\\deftab720{{\\pict\\pngblip 89}}\r\nx}"},
        {"{\\rtf1{\\nonshppict{\\pict\\wmetafile8 01}}{\\*\\shppict{\\pict\\pngblip 89}}x}",
         "{\\s1\\deftab720{{\\pict\\pngblip 89}}x}"},
        {"{\\rtf1{\\nonshppict{\\pict\\wmetafile8 01}}x}", "{\\s1\\deftab720{{\\pict\\wmetafile8 01}}x}"},
        {"{\\rtf1{\\*\\shppict{\\pict\\pngblip 89}}x{\\nonshppict{\\pict\\wmetafile8 01}}}",
         "{\\s1\\deftab720{{\\pict\\pngblip 89}}x{{\\pict\\wmetafile8 01}}}"},
    });

    const std::string word = Merge(ExportFixture::ReadSample("wordprocessor-formatting.rtf"));
    for (const char* header : {"LibreOffice", "Heading 1", "Endnote Characters", "Default Page Style"})
        EXPECT_EQ(word.find(header), std::string::npos) << header;
    EXPECT_NE(word.find("Plain first paragraph"), std::string::npos);
    EXPECT_NE(word.find("\\pngblip"), std::string::npos);
    EXPECT_EQ(word.find("\\wmetafile8"), std::string::npos);
}

TEST_F(DiscussionMerger, NestedGroupsOfAFontEntryAreNoPartOfItsFace)
{
    EXPECT_EQ(Merge("{\\rtf1{\\fonttbl{\\f0\\froman\\fprq2{\\*\\panose 02020603050405020304}Times New "
                    "Roman{\\*\\falt Times};}{\\f1\\fswiss Liberation Sans{\\*\\falt Arial};}}\\f0 a\\f1 b}"),
              "{\\s1\\deftab720\\f6 a\\f8 b}");
    EXPECT_EQ(m_fonts.FormatTable(),
              std::string(ExportFixture::INITIAL_FONTS) + "   {\\f8\\fswiss Liberation Sans;}\r\n}\r\n");
}

TEST_F(DiscussionMerger, BytesAfterANulAreKept)
{
    EXPECT_EQ(Merge("{\\rtf1 a\0b}"s), "{\\s1\\deftab720 a\0b}"s);
}

// Damaged discussions: the fragment is still balanced, every scan stops at the end of the input and a
// group word after a closed group drops only itself instead of reading backwards.
TEST_F(DiscussionMerger, DamagedInputGivesABalancedFragment)
{
    ExpectFragments({
        {"{\\rtf1 {\\b open", "{\\s1\\deftab720 {\\b open}}"},
        {"{\\rtf1 x}}} y}", "{\\s1\\deftab720 x} y"},
        {"}}{", "{}"},
        {"{\\rtf1{\\b x}\\info y}", "{\\s1\\deftab720{\\b x} y}"},
        {"{\\rtf1{\\b x}\\pict y}", "{\\s1\\deftab720{\\b x} y}"},
        {"\\inf", ""},
        {"{\\rtf1\\b", "{\\s1\\deftab720\\b}"},
        {"{\\rtf1{\\fonttbl{\\f0\\fnil Tah", "{\\s1\\deftab720}"},
        {"{\\rtf1{\\fonttbl{\\f", "{\\s1\\deftab720}"},
        {"{\\rtf1{\\colortbl\\red1", "{\\s1\\deftab720}"},
        {"{\\rtf1{\\info{\\title a \\} b}} c}", "{\\s1\\deftab720 c}"},
        {"{\\rtf1 \\'", "{\\s1\\deftab720 }"},
        {"{\\rtf1{\\pict 01\\", "{\\s1\\deftab720{\\pict 01}}"},
        {"{\\rtf1 \\'4}x}", "{\\s1\\deftab720 }x"},
    });
}

// Whatever is left out between a control word and the text after it, the word stays the word it was:
// \b followed by "in2" would read as \bin2 and take the closing braces for binary data.
TEST_F(DiscussionMerger, LeftOutPiecesNeverJoinAWordToTheTextAfterThem)
{
    ExpectFragments({
        {"{\\rtf1 a}\\b}in2 x", "{\\s1\\deftab720 a}\\b in2 x"},
        {"{\\rtf1\\b{\\info x}in2}", "{\\s1\\deftab720\\b in2}"},
        {"{\\rtf1\\b{\\fonttbl{\\f0\\fnil Arial;}}in2}", "{\\s1\\deftab720\\b in2}"},
        {"{\\rtf1\\b\\bin1 xin2}", "{\\s1\\deftab720\\b in2}"},
        {"{\\rtf1{\\pict\\b\\'in2 ab}}", "{\\s1\\deftab720{\\pict\\b in2 ab}}"},
        {"{\\rtf1\\f1{\\info}2 x}", "{\\s1\\deftab720\\f0 2 x}"},
        {"{\\rtf1\\fi-{\\info}5 x}", "{\\s1\\deftab720\\fi- 5 x}"},
        // Where nothing could run on, or the backslash is an escaped one, nothing is added.
        {"{\\rtf1\\b{\\info x} in2}", "{\\s1\\deftab720\\b in2}"},
        {"{\\rtf1\\f1{\\info}x}", "{\\s1\\deftab720\\f0x}"},
        {"{\\rtf1\\b{\\info x}\\i}", "{\\s1\\deftab720\\b\\i}"},
        {"{\\rtf1 a\\\\b{\\info}c}", "{\\s1\\deftab720 a\\\\bc}"},
    });
}

TEST_F(DiscussionMerger, MergedFaceCannotUnbalanceTheFontTable)
{
    Merge("{\\rtf1{\\fonttbl{\\f0\\fnil{\\*\\panose 0203}Odd{}Face\\{\\x;}{\\f1\\fnil \\'82\\'6c Gothic;}"
          "{\\f2\\fnil\\bin9\\'4x\\fprq2 Odd Words;}}}");
    const std::string table = m_fonts.FormatTable();
    EXPECT_TRUE(RtfBraces::IsWellFormed(table)) << table;
    // The face's braces and stray backslashes are escaped; a hexadecimal escape is RTF's spelling of a
    // non-ASCII face and stays. Family and extra keep only whole control words, never binary data.
    EXPECT_NE(table.find("   {\\f8\\fnil OddFace\\\\\\{\\\\x;}\r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("   {\\f9\\fnil \\'82\\'6c Gothic;}\r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("   {\\f10\\fnil\\fprq2 Odd Words;}\r\n"), std::string::npos) << table;
}

TEST_F(DiscussionMerger, RichEditSampleMergesExactly)
{
    const std::string expected =
        "{\\s1\\deftab720\\deflang1033\r\n"
        "\r\n"
        " \r\n"
        "\\pard\\f3\\fs20 Ann opened the meeting at \\b 9:30\\b0 .\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent250{\\pntxtb\\'B7}}"
        "\\fi-250\\li250 Budget is \\cf1 over\\cf0  by 5%\\par\r\n"
        "{\\pntext\\f1\\'B7\\tab}Hiring \\i paused\\i0  until \\ul March\\ul0\\par\r\n"
        "\\pard\\qc\\cf2 Caf\\'e9 \\u8364? 12\\cf0\\par\r\n"
        "\\pard\\par\r\n"
        "}\r\n";
    EXPECT_EQ(Merge(ExportFixture::ReadSample("richedit-bullets.rtf")), expected);
    EXPECT_EQ(m_colors.FormatTable(),
              "{\\colortbl\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green0\\blue255;}\r\n");
}

TEST_F(DiscussionMerger, AppendingAfterOtherTextGivesTheSameFragment)
{
    for (const char* name : {"wordprocessor-formatting.rtf", "richedit-bullets.rtf"})
    {
        const std::string discussion = ExportFixture::ReadSample(name);
        CRtfFontTable fonts("Tahoma", 1);
        CRtfColorTable colors;
        const std::string alone =
            ConvertDiscussion(discussion.data(), discussion.size(), true, fonts, colors);
        CRtfFontTable fonts2("Tahoma", 1);
        CRtfColorTable colors2;
        std::string out = "{\\body} ";
        AppendDiscussion(out, discussion.data(), discussion.size(), true, fonts2, colors2);
        EXPECT_EQ(out, "{\\body} " + alone) << name;
    }
}

TEST_F(DiscussionMerger, RealDocumentsGiveBalancedFragmentsAndTables)
{
    for (const char* name : {"wordprocessor-formatting.rtf", "converter-minutes.rtf", "richedit-bullets.rtf"})
    {
        const std::string out = Merge(ExportFixture::ReadSample(name));
        EXPECT_TRUE(RtfBraces::IsWellFormed(out)) << name;
        EXPECT_EQ(out.find("\\fonttbl"), std::string::npos) << name;
        EXPECT_EQ(out.find("\\colortbl"), std::string::npos) << name;
    }
    EXPECT_TRUE(RtfBraces::IsWellFormed(m_fonts.FormatTable()));
}
} // namespace
} // namespace quorvane
