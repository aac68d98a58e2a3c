#pragma once

#include <string_view>

namespace quorvane
{
// What the merger does with a control word of a discussion.
enum class WordAction
{
    Copy,
    Restyle,
    CopyAndIndent,
    DropWord,
    DropGroup,
    KeepGroup,
    MergeFonts,
    MergeColors,
    RenumberFont,
    RenumberColor,
    PictureFallback,
    EndCell, // a table's cell and row end as a tab and a paragraph: the cells' words stay apart
    EndRow,
    Destination, // \*
    Binary       // \binN
};

// W is the control word without its backslash; never empty. The rules, in their order of precedence:
//  1 prefix of rtf1: restyle          2 prefix of par: copy           3 prefix of pard: copy and indent
//  4 prefix of a kept word: copy      5 prefix of info: drop group    6 begins with ', deflang, lang,
//  fcharset or is \uN: copy           7 prefix of fonttbl: merge      8 prefix of colortbl: merge
//  9 prefix of pict: keep group       10 fs...: copy                  11 f and a digit: renumber font
// 12 cf...: renumber colour           13 anything else: drop word
// Beside them, \line is kept, and a table's \cell and \row become \tab and \par.
// Before rule 13 come the words whose groups hold no text of the discussion: the header destinations
// of word processors, page headers and footers, which go whole, and the fallback copy of a picture.
// A prefix or a beginning shares the word's first character, so only the rules whose keywords start
// with that character are tried, still in that order.
WordAction ClassifyDiscussionWord(std::string_view w);
} // namespace quorvane
