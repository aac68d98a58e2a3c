/*
 * Decides what becomes of one RTF control word of a discussion from its spelling alone, with no
 * state kept between calls. A switch on the first character picks a short run of tests, and the
 * first test that matches returns its action. The order inside a case is therefore part of the
 * rules, because a short word can be a prefix of several keywords. A word that no test matches is
 * dropped without touching its group.
 */
#include "export/ClassifyDiscussionWord.h"

#include "export/RtfBraces.h"

#include <cstddef>
#include <initializer_list>

namespace quorvane
{
namespace
{
// W is a prefix of keyword: p, pa and par are prefixes of par.
bool IsPrefixOf(std::string_view word, std::string_view keyword)
{
    // This also keeps keyword[i] below in range. An empty word would pass as a prefix of any
    // keyword.
    if (word.size() > keyword.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
    {
        if (word[i] != keyword[i])
            return false;
    }
    return true;
}

// \uN with N a number, possibly negative: a Unicode character, kept with any fallback text of the word.
bool IsUnicodeWord(std::string_view word)
{
    // Whatever follows the number is not looked at, so u8212? passes with its fallback; u-255
    // passes by the sign branch, while ul fails because l is no digit.
    return word.size() >= 2 && word[0] == 'u' &&
           (RtfBraces::IsDigit(word[1]) ||
            (word[1] == '-' && word.size() >= 3 && RtfBraces::IsDigit(word[2])));
}

bool IsPrefixOfAny(std::string_view word, std::initializer_list<std::string_view> keywords)
{
    for (const std::string_view keyword : keywords)
    {
        if (IsPrefixOf(word, keyword))
            return true;
    }
    return false;
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words)
{
    for (const std::string_view one : words)
    {
        if (word == one)
            return true;
    }
    return false;
}
} // namespace

WordAction ClassifyDiscussionWord(std::string_view w)
{
    // The first character is read without a check, so the word must not be empty.
    switch (w[0])
    {
    case '\'':
        // A hexadecimal escape cut short would take the brace after it for a digit in a reader.
        return w.size() >= 3 && RtfBraces::IsHexDigit(w[1]) && RtfBraces::IsHexDigit(w[2])
                   ? WordAction::Copy
                   : WordAction::DropWord;
    case 'r':
        // r, rt, rtf and rtf1 all restyle; a longer word such as rtf12 is no prefix and ends up
        // dropped.
        if (IsPrefixOf(w, "rtf1"))
            return WordAction::Restyle;
        if (w == "row")
            return WordAction::EndRow;
        return w == "rsidtbl" ? WordAction::DropGroup : WordAction::DropWord;
    case 'p':
        if (IsPrefixOf(w, "par"))
            return WordAction::Copy;
        // The test before has taken p, pa and par, so only the full pard gets here.
        if (IsPrefixOf(w, "pard"))
            return WordAction::CopyAndIndent;
        // The discussion view's own bullets.
        if (IsPrefixOfAny(w, {"plain", "pn", "pnlvlblt", "pnf1", "pnindent250", "pntxtb", "pntext"}))
            return WordAction::Copy;
        return IsPrefixOf(w, "pict") ? WordAction::KeepGroup : WordAction::DropWord;
    case 'q':
        return IsPrefixOfAny(w, {"ql", "qc", "qr"}) ? WordAction::Copy : WordAction::DropWord;
    case 't':
        if (IsPrefixOf(w, "tab"))
            return WordAction::Copy;
        return w == "themedata" ? WordAction::DropGroup : WordAction::DropWord;
    case 'd':
        // The number counts for deftab: deftab720 is kept and deftab360 dropped, while deflang is
        // kept with any number.
        if (IsPrefixOf(w, "deftab720") || w.starts_with("deflang"))
            return WordAction::Copy;
        return w == "datastore" ? WordAction::DropGroup : WordAction::DropWord;
    case 'l':
        // A line break inside a paragraph (a bullet of two lines) stays one.
        if (IsPrefixOfAny(w, {"li250", "lchars", "line"}) || w.starts_with("lang"))
            return WordAction::Copy;
        return IsOneOf(w, {"listtable", "listoverridetable", "latentstyles"}) ? WordAction::DropGroup
                                                                              : WordAction::DropWord;
    case 'h':
        return IsOneOf(w, {"header", "headerl", "headerr", "headerf"}) ? WordAction::DropGroup
                                                                       : WordAction::DropWord;
    case 'n':
        return w == "nonshppict" ? WordAction::PictureFallback : WordAction::DropWord;
    case 'b':
        if (IsPrefixOfAny(w, {"b", "b0"}))
            return WordAction::Copy;
        // A digit must follow, as in RtfBraces::ReadBinary: bin5 announces data, but bin alone is
        // an ordinary word and is dropped. The size test keeps w[3] in range.
        return w.size() > 3 && w.starts_with("bin") && RtfBraces::IsDigit(w[3]) ? WordAction::Binary
                                                                                : WordAction::DropWord;
    case 'i':
        if (IsPrefixOfAny(w, {"i", "i0"}))
            return WordAction::Copy;
        // A lone i has been copied as italic above, so in is the shortest word that drops a group.
        // With the two tests swapped, italic text would lose its group.
        return IsPrefixOf(w, "info") ? WordAction::DropGroup : WordAction::DropWord;
    case 'u':
        return IsPrefixOfAny(w, {"ul", "ul0"}) || IsUnicodeWord(w) ? WordAction::Copy : WordAction::DropWord;
    case 's':
        if (IsPrefixOfAny(w, {"strike", "strike0"}))
            return WordAction::Copy;
        return w == "stylesheet" ? WordAction::DropGroup : WordAction::DropWord;
    case '*':
        return w.size() == 1 ? WordAction::Destination : WordAction::DropWord;
    case 'f':
        // A lone f is copied here as a prefix of fi-250, so it never reaches the fonttbl test,
        // which matches from fo on. Another indent, such as fi-360, falls through to the end and
        // is dropped.
        if (IsPrefixOfAny(w, {"fi-250", "fchars"}) || w.starts_with("fcharset"))
            return WordAction::Copy;
        if (IsPrefixOf(w, "fonttbl"))
            return WordAction::MergeFonts;
        if (w.size() >= 2 && w[1] == 's')
            return WordAction::Copy;
        if (w.size() >= 2 && RtfBraces::IsDigit(w[1]))
            return WordAction::RenumberFont;
        // These must match whole: foot is dropped as a word and its group stays.
        return IsOneOf(w, {"footer", "footerl", "footerr", "footerf"}) ? WordAction::DropGroup
                                                                       : WordAction::DropWord;
    case 'c':
        // Most writers put the default colour's ";" right after the word ("{\colortbl;\red...").
        if (IsPrefixOf(w, "colortbl") ||
            (w.ends_with(';') && IsPrefixOf(w.substr(0, w.size() - 1), "colortbl")))
            return WordAction::MergeColors;
        if (w == "cell")
            return WordAction::EndCell;
        // The prefix test above has already taken a lone c. Here cf2 is renumbered, while cb2 is
        // dropped.
        return w.size() >= 2 && w[1] == 'f' ? WordAction::RenumberColor : WordAction::DropWord;
    default:
        return WordAction::DropWord;
    }
}
} // namespace quorvane
