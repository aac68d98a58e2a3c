/*
 * Translates the name of an RTF control word into what the reader does with it. Find looks the
 * name up in one hash table, built at the first call and not changed after that. Many names share
 * a keyword, so the code that switches on keywords needs no knowledge of spelling variants. A
 * number after the word is not part of the name: for \b0 Find gets "b" and returns Bold, and
 * CharProps::Apply turns bold off because of the 0.
 */
#include "richtext/reader/RtfWord.h"

#include <unordered_map>

namespace quorvane
{
namespace
{
using WordMap = std::unordered_map<std::string_view, RtfWord>;

// The keys are string_views and own no text. They point at string literals, which live as long as
// the program; a key made from a temporary string would dangle. C++ makes the first call build the
// map once, even when several threads arrive together.
const WordMap& Words()
{
    static const WordMap words = []
    {
        WordMap map;
        // emplace keeps an entry that exists, so if a name is added twice the first meaning stays
        // and the second is ignored without notice. The character matters for K::Character words
        // and is 0 for the rest.
        auto add = [&map](std::string_view word, RtfKeyword keyword, char16_t character = 0) {
            map.emplace(word, RtfWord{keyword, character});
        };
        using K = RtfKeyword;
        // Names of destinations, whose whole group is passed over. CTableLookahead skips to the
        // end of the group as soon as it meets one, so a plain formatting word put here would take
        // the text after it in the same group along.
        for (std::string_view skip : {"info",
                                      "stylesheet",
                                      "footer",
                                      "footerl",
                                      "footerr",
                                      "footerf",
                                      "header",
                                      "headerl",
                                      "headerr",
                                      "headerf",
                                      "fldinst",
                                      "listtext",
                                      "nonshppict",
                                      "themedata",
                                      "datastore",
                                      "colorschememapping",
                                      "latentstyles",
                                      "rsidtbl",
                                      "generator",
                                      "xmlnstbl",
                                      "mmathPr",
                                      "footnote",
                                      "annotation",
                                      "atnid",
                                      "atnauthor",
                                      "atrfstart",
                                      "atrfend",
                                      "bkmkstart",
                                      "bkmkend",
                                      "pgdsctbl",
                                      "filetbl",
                                      "revtbl",
                                      "template",
                                      "userprops",
                                      "xe",
                                      "tc",
                                      "pntxtb",
                                      "pntxta",
                                      "pnseclvl",
                                      "levelnumbers",
                                      "listname",
                                      "objdata",
                                      "objclass",
                                      "objname",
                                      "objalias",
                                      "comment",
                                      "ftnsep",
                                      "ftnsepc",
                                      "ftncn",
                                      "aftnsep",
                                      "aftnsepc",
                                      "aftncn",
                                      "private",
                                      "fldtype",
                                      "formfield",
                                      "do",
                                      "docvar",
                                      "wgrffmtfilter",
                                      "nesttableprops",
                                      "listpicture",
                                      "picprop",
                                      "blipuid",
                                      "falt",
                                      "panose",
                                      "fname",
                                      "fontemb",
                                      "fontfile",
                                      "shpgrp",
                                      "protusertbl",
                                      "passwordhash",
                                      "nextfile",
                                      "lfolevel",
                                      "txe",
                                      "fchars",
                                      "lchars",
                                      "oldcprops",
                                      "oldpprops",
                                      "oldtprops",
                                      "oldsprops",
                                      "operator",
                                      "author",
                                      "title",
                                      "subject",
                                      "keywords",
                                      "doccomm",
                                      "company",
                                      "category",
                                      "manager",
                                      "hlinkbase",
                                      "ud",
                                      "upr",
                                      "pgptbl",
                                      "ebcstart",
                                      "ebcend",
                                      "ebcgroup",
                                      "mmath",
                                      "ioprops"})
            add(skip, K::Skip);
        // Counterparts of skipped names. A field's instruction (fldinst) is skipped while its
        // result is read, and a picture written twice, in shppict and again in nonshppict, counts
        // once.
        for (std::string_view container : {"shppict", "field", "fldrslt"})
            add(container, K::Container);
        add("ansicpg", K::Ansicpg);
        add("mac", K::Mac);
        add("deff", K::Deff);
        add("uc", K::Uc);
        add("u", K::U);
        add("fonttbl", K::Fonttbl);
        add("colortbl", K::Colortbl);
        add("listtable", K::Listtable);
        add("listoverridetable", K::Listoverridetable);
        add("pict", K::Pict);
        add("object", K::Object);
        add("result", K::Result);
        add("shp", K::Shape);
        add("shpinst", K::ShapeInstance);
        add("sp", K::ShapeProperty);
        add("sn", K::ShapeName);
        add("sv", K::ShapeValue);
        add("shprslt", K::ShapeResult);
        // The older way of numbering: \pn describes the number and \pntext holds it as plain text.
        // The newer form of that text, listtext, is among the skipped names.
        add("pn", K::Pn);
        add("pntext", K::PnText);
        add("tx", K::Tx);
        add("f", K::Font);
        add("fcharset", K::Fcharset);
        add("fs", K::Fs);
        add("red", K::Red);
        add("green", K::Green);
        add("blue", K::Blue);
        add("plain", K::Plain);
        add("b", K::Bold);
        add("i", K::Italic);
        for (std::string_view underline :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            add(underline, K::Underline);
        add("ulnone", K::UnderlineNone);
        add("strike", K::Strike);
        add("striked", K::Strike);
        add("v", K::Hidden);
        add("super", K::Super);
        add("up", K::Super);
        add("sub", K::Sub);
        add("dn", K::Sub);
        add("nosupersub", K::NoSuperSub);
        add("cf", K::Color);
        // Three ways to colour behind the text, kept in one field, so the last one read wins.
        add("cb", K::Background);
        add("highlight", K::Background);
        add("chcbpat", K::Background);
        add("pard", K::Pard);
        add("par", K::Par);
        add("sect", K::Sect);
        add("line", K::Line);
        add("tab", K::Tab);
        add("page", K::Page);
        add("ql", K::Ql);
        add("qc", K::Qc);
        add("qr", K::Qr);
        add("qj", K::Qj);
        add("li", K::Li);
        add("ri", K::Ri);
        add("fi", K::Fi);
        add("sb", K::Sb);
        add("sa", K::Sa);
        add("sl", K::Sl);
        // Decides how the number of \sl is read: with \sl480\slmult1 the spacing is 480 / 240 = 2
        // lines, without \slmult1 it is 480 twips.
        add("slmult", K::SlMult);
        // The pn words down to pnlcrm are understood by ParaProps::ApplyNumbering;
        // ParaProps::Apply returns false for them.
        add("pnlvlblt", K::PnBullet);
        add("pnlvlbody", K::PnBody);
        add("pnlvlcont", K::PnContinue);
        add("pnlvl", K::PnLevel);
        add("pndec", K::PnDecimal);
        add("pnucltr", K::PnUpperLetter);
        add("pnlcltr", K::PnLowerLetter);
        add("pnucrm", K::PnUpperRoman);
        add("pnlcrm", K::PnLowerRoman);
        add("ls", K::Ls);
        add("ilvl", K::Ilvl);
        add("list", K::List);
        add("listlevel", K::ListLevel);
        add("levelnfc", K::LevelNfc);
        add("leveltext", K::LevelText);
        add("levelnfcn", K::LevelNfc);
        add("listid", K::ListId);
        add("listoverride", K::ListOverride);
        add("brdrt", K::BorderTop);
        add("brdrb", K::BorderBottom);
        // Sides for which no rule is kept. They still need a keyword: in \brdrt\brdrl\brdrnone the
        // last word belongs to the left side, and without an entry for brdrl it would remove the
        // rule above.
        add("brdrl", K::BorderOther);
        add("brdrr", K::BorderOther);
        add("box", K::BorderOther);
        add("brdrbar", K::BorderOther);
        add("brdrbtw", K::BorderOther);
        add("brdrnone", K::BorderNone);
        add("brdrnil", K::BorderNone);
        add("pngblip", K::PngBlip);
        add("jpegblip", K::JpegBlip);
        // Device-independent bitmaps and Windows metafiles have keywords of their own, being the
        // two forms that MetafileBitmap.cpp can turn into an image. The four names after them
        // share OtherBlip.
        add("dibitmap", K::Dib);
        add("wmetafile", K::Wmf);
        add("emfblip", K::OtherBlip);
        add("pmmetafile", K::OtherBlip);
        add("macpict", K::OtherBlip);
        add("wbitmap", K::OtherBlip);
        add("picw", K::Picw);
        add("pich", K::Pich);
        // The goal sizes are in twips and the scales in percent, whereas picw and pich are in the
        // picture's own units.
        add("picwgoal", K::Picwgoal);
        add("pichgoal", K::Pichgoal);
        add("picscalex", K::Picscalex);
        add("picscaley", K::Picscaley);
        // Raw bytes follow this word, as many as its number says. They may contain braces and
        // backslashes, so a reader has to step over them by count.
        add("bin", K::Bin);
        add("objw", K::Objw);
        add("objh", K::Objh);
        add("trowd", K::Trowd);
        add("cellx", K::Cellx);
        add("intbl", K::Intbl);
        add("cell", K::Cell);
        // Nested tables are flattened: the end of an inner cell ends a paragraph in the outer cell
        // and adds no column. The inner row's definition is in nesttableprops, which is skipped,
        // so its \cellx words do not mix with those of the outer row.
        add("nestcell", K::Par);
        add("row", K::Row);
        // Words that stand for one character. The lookahead counts them as content, the invisible
        // ones included, so a \zwj alone is enough to enter a cell.
        add("emdash", K::Character, u'\u2014');
        add("endash", K::Character, u'\u2013');
        add("bullet", K::Character, u'\u2022');
        add("lquote", K::Character, u'\u2018');
        add("rquote", K::Character, u'\u2019');
        add("ldblquote", K::Character, u'\u201C');
        add("rdblquote", K::Character, u'\u201D');
        add("emspace", K::Character, u'\u2003');
        add("enspace", K::Character, u'\u2002');
        add("qmspace", K::Character, u'\u2005');
        add("zwj", K::Character, u'\u200D');
        add("zwnj", K::Character, u'\u200C');
        add("zwbo", K::Character, u'\u200B');
        add("ltrmark", K::Character, u'\u200E');
        add("rtlmark", K::Character, u'\u200F');
        return map;
    }();
    return words;
}
} // namespace

// The name comes without its backslash and must match exactly, in case too. An unknown name is no
// error: it gives a default-made RtfWord. The result is a copy, so changing it leaves the table
// alone.
RtfWord RtfWord::Find(std::string_view name)
{
    const auto found = Words().find(name);
    return found == Words().end() ? RtfWord{} : found->second;
}
} // namespace quorvane
