/*
 * Checks that a discussion edited as a QTextDocument survives being stored as RTF and being merged
 * into an exported RTF file. Two builders make sample documents through a QTextCursor,
 * CRtfWriter::Write turns a document into bytes, and Read turns bytes back into a document.
 * Comparisons work on two levels: the written bytes, which must stay the same from the first store
 * to the next, and a text summary of what the editor shows. Export tests take a further step and
 * pass the written bytes through ConvertDiscussion, then read the assembled file. One
 * parameterised test runs the same round trip over a table of small RTF inputs and sample files.
 */
#include "RichTextFixture.h"

#include "export/CRtfColorTable.h"
#include "export/CRtfFontTable.h"
#include "export/ConvertDiscussion.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>

#include <cmath>

namespace quorvane
{
namespace
{
// The helpers are static and keep no state, so a test can summarise or export several documents in
// turn without one affecting another.
class RtfWriterTest : public RichTextFixture
{
public:
    // What the editor shows of a document: per paragraph its place in a table, alignment, indents, spacing
    // and list, per run its formatting.
    static std::string Summary(const QTextDocument& document)
    {
        // At 96 pixels to the inch and 1440 twips to the inch a pixel is 15 twips, so a 40 pixel
        // margin shows as 600. Rounding to whole twips, the unit RTF stores, keeps tiny floating
        // point differences from failing a comparison.
        const auto twips = [](double pixels) { return std::to_string(std::lround(pixels * 15)); };
        std::string summary;
        // Walks the paragraphs in document order, those inside table cells included, and gives
        // each one line, so a failed comparison shows which paragraph differs.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        {
            const QTextBlockFormat paragraph = block.blockFormat();
            // Block indent and left margin are added up because they look the same on screen: an
            // indent of 2 at Qt's default width of 40 pixels equals a left margin of 80, or 1200
            // twips. A document that comes back with a margin in place of the indent still
            // compares equal.
            summary += "[align " + std::to_string(paragraph.alignment() & Qt::AlignHorizontal_Mask) +
                       " indents " +
                       twips(paragraph.leftMargin() + paragraph.indent() * document.indentWidth()) + " " +
                       twips(paragraph.rightMargin()) + " " + twips(paragraph.textIndent()) + " spacing " +
                       twips(paragraph.topMargin()) + " " + twips(paragraph.bottomMargin()) + " line " +
                       std::to_string(paragraph.lineHeightType()) + " " +
                       std::to_string(std::lround(paragraph.lineHeight() * 100)) + " list " +
                       std::to_string(ListStyle(block));
            // The item text holds the number or letter as shown, so a list that restarts at 1
            // where it should go on gives a different summary even when style and level agree.
            if (const QTextList* list = block.textList())
                summary += " level " + std::to_string(list->format().indent()) + " " +
                           list->itemText(block).toStdString();
            QTextCursor cursor(block);
            // Outside a table currentTable gives null and the cell part is left out, so text that
            // slips out of its cell changes the summary.
            if (const QTextTable* table = cursor.currentTable())
            {
                const QTextTableCell cell = table->cellAt(cursor);
                summary += " cell " + std::to_string(cell.row()) + "," + std::to_string(cell.column()) +
                           " of " + std::to_string(table->rows()) + "x" + std::to_string(table->columns());
            }
            summary += "]";
            // A fragment is a stretch of text in one character format. An empty paragraph has
            // none, so its font does not appear here; the byte comparisons have to cover that.
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                const QTextCharFormat format = it.fragment().charFormat();
                // A run that names no family is shown in the document's default font, so it
                // compares equal to a run that names that font outright.
                const QString family =
                    Family(format).isEmpty() ? document.defaultFont().family() : Family(format);
                // A brush is printed when one is set at all, which keeps text without a colour
                // apart from text explicitly coloured black. The size is printed as stored, so a
                // run without a size shows 0 and is not replaced by the default.
                summary +=
                    "{" + it.fragment().text().toStdString() + "|" + family.toStdString() + " " +
                    std::to_string(format.fontPointSize()) + (Bold(format) ? " b" : "") +
                    (format.fontItalic() ? " i" : "") + (format.fontUnderline() ? " u" : "") +
                    (format.fontStrikeOut() ? " s" : "") + " v" + std::to_string(format.verticalAlignment()) +
                    (format.foreground().style() != Qt::NoBrush
                         ? " " + format.foreground().color().name().toStdString()
                         : std::string()) +
                    (format.background().style() != Qt::NoBrush
                         ? " on " + format.background().color().name().toStdString()
                         : std::string()) +
                    (format.isImageFormat() ? " picture " + std::to_string(format.toImageFormat().width())
                                            : std::string()) +
                    "}";
            }
            summary += "\n";
        }
        return summary;
    }

    // Typed text in the export font.
    static QTextCharFormat ExportFontFormat()
    {
        // Size 10 is in points; RTF counts in half points, which is why the exact-output test
        // expects \fs20.
        QTextCharFormat format;
        format.setFontFamilies(QStringList{QStringLiteral("Tahoma")});
        format.setFontPointSize(10);
        return format;
    }

    // What the editor lets the user make beyond the export's formatting: raised, lowered and highlighted
    // text, justified and indented paragraphs with their spacing, lists of several kinds and levels, a
    // table.
    static void BuildRichDocument(QTextDocument& document)
    {
        QTextCursor cursor(&document);
        const QTextCharFormat plain = ExportFontFormat();
        // Each variant starts as a copy of the plain format and changes one property, so a
        // difference in the summary points at that property.
        QTextCharFormat raised = plain;
        raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        QTextCharFormat lowered = plain;
        lowered.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        QTextCharFormat marked = plain;
        marked.setBackground(QColor(255, 255, 0));
        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        justified.setLeftMargin(40);
        justified.setRightMargin(20);
        // A negative first-line indent makes a hanging paragraph: with the left margin at 40
        // pixels the first line starts at 20 and the others at 40. In twips that is -300 against
        // 600.
        justified.setTextIndent(-20);
        justified.setTopMargin(8);
        justified.setBottomMargin(4);
        // The height is a percentage here, but pixels for the fixed height below. The summary
        // prints the height type next to the value to keep the two apart.
        justified.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        // A new document already holds one empty paragraph, so its format is set in place;
        // inserting a block would leave an empty paragraph in front.
        cursor.setBlockFormat(justified);
        cursor.insertText(QStringLiteral("E = mc"), plain);
        cursor.insertText(QStringLiteral("2"), raised);
        cursor.insertText(QStringLiteral(" and H"), plain);
        cursor.insertText(QStringLiteral("2"), lowered);
        cursor.insertText(QStringLiteral("O are "), plain);
        cursor.insertText(QStringLiteral("marked"), marked);
        QTextBlockFormat fixed;
        fixed.setLineHeight(20, QTextBlockFormat::FixedHeight);
        // Passing a format replaces the paragraph's format; without the argument the new paragraph
        // would take over the justified one's margins and spacing.
        cursor.insertBlock(fixed);
        cursor.insertText(QStringLiteral("Fixed lines"), plain);
        QTextBlockFormat quoted;
        quoted.setIndent(2);
        cursor.insertBlock(quoted);
        cursor.insertText(QStringLiteral("Quoted"), plain);

        // createList makes the cursor's current paragraph the first item of a new list, taking it
        // out of the list it was in. Further items come from insertBlock without a format, which
        // copies the list membership along.
        const auto list = [&cursor](QTextListFormat::Style style, int indent)
        {
            QTextListFormat format;
            format.setStyle(style);
            format.setIndent(indent);
            return cursor.createList(format);
        };
        // An empty block format drops the quoted paragraph's indent, so that it does not add to
        // the indentation of the list.
        cursor.insertBlock(QTextBlockFormat());
        // The list is remembered so that a later paragraph can rejoin it after other lists have
        // come between. The document owns it.
        QTextList* numbers = list(QTextListFormat::ListDecimal, 1);
        cursor.insertText(QStringLiteral("First"), plain);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Second"), plain);
        cursor.insertBlock();
        // The paragraph just inserted still belongs to the decimal list; making a new list moves
        // it out, so the lettering starts at a and the decimal list stays at two items.
        list(QTextListFormat::ListLowerAlpha, 2);
        cursor.insertText(QStringLiteral("Sub one"), plain);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Sub two"), plain);
        cursor.insertBlock();
        list(QTextListFormat::ListDisc, 3);
        cursor.insertText(QStringLiteral("Deep bullet"), plain);
        cursor.insertBlock();
        list(QTextListFormat::ListCircle, 2);
        cursor.insertText(QStringLiteral("Hollow bullet"), plain);
        cursor.insertBlock();
        list(QTextListFormat::ListSquare, 1);
        cursor.insertText(QStringLiteral("Square bullet"), plain);
        cursor.insertBlock();
        // Moves the paragraph from the square list back to the first decimal list. It is that
        // list's third item, so it is numbered 3 although three other lists stand between.
        numbers->add(cursor.block());
        cursor.insertText(QStringLiteral("Third"), plain);
        cursor.insertBlock();
        list(QTextListFormat::ListUpperRoman, 1);
        cursor.insertText(QStringLiteral("Roman"), plain);

        // The empty block format also carries no list, which ends the roman list before the table.
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("Table:"), plain);
        QTextTable* table = cursor.insertTable(2, 3);
        QTextCharFormat bold = plain;
        bold.setFontWeight(QFont::Bold);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("A1"), bold);
        // A cell can hold several paragraphs. This cursor stays inside the cell, so inserting a
        // block adds a second paragraph there and not a row.
        QTextCursor b1 = table->cellAt(0, 1).firstCursorPosition();
        b1.insertText(QStringLiteral("B1"), plain);
        b1.insertBlock();
        b1.insertText(QStringLiteral("B1 second"), plain);
        table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("C2"), plain);
        // The main cursor is still in the first cell after insertTable. Qt keeps a paragraph
        // behind a table, and moving to the end of the document reaches it.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("After"), plain);
    }

    static std::unique_ptr<QTextDocument> MergedExport(const QByteArray& discussion)
    {
        CRtfFontTable fonts("Tahoma", 1);
        CRtfColorTable colors;
        // The conversion is handed both tables and runs in a statement of its own before they are
        // formatted. Inside one expression the order of the calls would not be guaranteed, and the
        // header could miss what the conversion adds.
        const std::string fragment =
            ConvertDiscussion(discussion.data(), std::size_t(discussion.size()), false, fonts, colors);
        // The fragment is no document by itself: the header, the two tables and the closing brace
        // make it one. The two \par words at the end are what the merged text shows as two extra
        // line ends.
        const std::string exported = "{\\rtf1\\deftab720 \r\n" + fonts.FormatTable() + colors.FormatTable() +
                                     fragment + "\\par\\par\r\n}\r\n";
        return Read(QByteArray::fromStdString(exported));
    }

    // A discussion as the editor builds it: typed text in the export font with some formatting.
    static void BuildDiscussion(QTextDocument& document)
    {
        QTextCursor cursor(&document);
        const QTextCharFormat plain = ExportFontFormat();
        QTextCharFormat bold = plain;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic = plain;
        italic.setFontItalic(true);
        QTextCharFormat underline = plain;
        underline.setFontUnderline(true);
        QTextCharFormat red = plain;
        red.setForeground(QColor(192, 0, 0));
        cursor.insertText(QStringLiteral("Ann opened at "), plain);
        cursor.insertText(QStringLiteral("9:30"), bold);
        cursor.insertText(QStringLiteral("."), plain);
        cursor.insertBlock();
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        // Turns the paragraph inserted just before into the first bullet; the later insertBlock
        // without a format makes the second one in the same list.
        cursor.createList(bullets);
        cursor.insertText(QStringLiteral("Budget "), plain);
        cursor.insertText(QStringLiteral("over"), red);
        // Braces and backslashes are RTF syntax, so they must be escaped on the way out and
        // restored on the way in.
        cursor.insertText(QStringLiteral(" by {5%} \\ "), plain);
        cursor.insertText(QStringLiteral("really"), italic);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Hiring "), plain);
        cursor.insertText(QStringLiteral("paused"), underline);
        // Without a format argument the centred paragraph would be a third bullet.
        cursor.insertBlock(QTextBlockFormat());
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        cursor.insertText(QStringLiteral("Caf\u00e9 \u20ac\t12"), plain);
    }
};

TEST_F(RtfWriterTest, WritesTheRichEditFormExactly)
{
    QTextDocument document;
    BuildDiscussion(document);
    // Where a formatting word is followed by text, one blank ends the word and is not text: in
    // "\cf0  by" the second of the two blanks belongs to the sentence. Formatting lasts across
    // \par, so the italics of "really" are switched off at the start of the next paragraph. Colour
    // 1 is red because the table begins with an empty entry, which \cf0 selects.
    EXPECT_EQ(
        CRtfWriter::Write(document).toStdString(),
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}"
        "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
        "{\\colortbl ;\\red192\\green0\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 Ann opened at \\b 9:30\\b0 .\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent250{\\pntxtb\\'B7}}\\fi-250\\li250 "
        "Budget \\cf1 over\\cf0  by \\{5%\\} \\\\ \\i really\\par\r\n"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent250{\\pntxtb\\'B7}}\\fi-"
        "250\\li250\\i0 "
        "Hiring \\ul paused\\par\r\n"
        "\\pard\\qc\\ul0 Caf\\u233? \\u8364?\\tab 12\\par\r\n"
        "}");
}

TEST_F(RtfWriterTest, WordsOfTheTextEndWhereTheMergerMeasuresThem)
{
    // The merger takes a word up to a blank, a brace or a backslash: a word that ran on into the text would
    // take the text with it.
    const QByteArray rtf = CRtfWriter::Write(*Read(ReadData("wordprocessor-formatting.rtf")));
    // The check starts at the body, so font names and the other header text do not take part.
    const QString text = QString::fromLatin1(rtf.mid(rtf.indexOf("\\viewkind4")));
    // Captures the letters of a word, its optional number and the one character after it. For
    // "\fs20 Ann" these are "fs", "20" and a blank.
    const QRegularExpression word(QStringLiteral(R"(\\([a-z]+)(-?\d+)?(.?))"));
    int count = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); ++count)
    {
        const QRegularExpressionMatch match = it.next();
        const QString next = match.captured(3);
        const bool unicode = match.captured(1) == "u" && next == "?";
        EXPECT_TRUE(next == " " || next == "\\" || next == "{" || next == "}" || next == "\r" || unicode)
            << match.captured(0).toStdString();
    }
    // Without a minimum count the loop would also pass if the pattern matched nothing.
    EXPECT_GT(count, 50);
    // The blank after \b0 ends the word and the one after the comma is text, so both must be there
    // for "bold, italic" to keep its spacing.
    EXPECT_TRUE(rtf.contains("\\b0 , \\i italic\\i0 , ")) << rtf.toStdString();
}

// One input of the round trip. If rtf starts with '@' the rest is the name of a test data file,
// otherwise it is the RTF itself.
struct RoundTripCase
{
    const char* name;
    const char* rtf;
    bool keptWhole; // the writer writes every formatting of the input (else the text may change too: a
                    // numbered list's numbers become text)
};

// Takes the parameter from WithParamInterface and not from TestWithParam, because the fixture
// already brings in the GoogleTest base class and a second one would make it ambiguous.
class RtfRoundTripTest : public RtfWriterTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

// The input is read, written, read and written again. The bytes must settle after the first store,
// even for input the writer can't keep whole; only cases marked keptWhole must also look the same
// before and after that first store.
TEST_P(RtfRoundTripTest, WritingAgainGivesTheSameBytesAndFormatting)
{
    const QByteArray input = GetParam().rtf[0] == '@' ? ReadData(QString::fromLatin1(GetParam().rtf + 1))
                                                      : QByteArray(GetParam().rtf);
    const auto first = Read(input);
    const QByteArray written = CRtfWriter::Write(*first);
    const auto second = Read(written);
    const QByteArray rewritten = CRtfWriter::Write(*second);
    EXPECT_EQ(rewritten.toStdString(), written.toStdString());
    // Equal bytes need not mean a stable reading, so the formatting of the last reading is
    // compared as well.
    EXPECT_EQ(Summary(*Read(rewritten)), Summary(*second));
    if (GetParam().keptWhole)
    {
        EXPECT_EQ(Summary(*second), Summary(*first));
    }
}

const RoundTripCase ROUND_TRIP_CASES[] = {
    {"Bold", R"({\rtf1{\fonttbl{\f0 Arial;}}\f0\fs20 a \b bold\b0  b\par})", true},
    {"ItalicUnderlineStrike", R"({\rtf1\f0 {\i it}{\ul ul}{\strike st}{\ulnone x}\par})", true},
    {"Colours", R"({\rtf1{\colortbl ;\red1\green2\blue3;\red0\green0\blue0;}\cf1 a\cf2 b\cf0 c\cf1 d\par})",
     true},
    {"FontsAndSizes",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}{\f2 Courier New;}}\f1\fs30 a\f2\fs16 b\f0\fs21 c\par})",
     true},
    {"Alignment", R"({\rtf1\pard\qc c\par\pard\qr r\par\pard\ql l\par})", true},
    {"Bullets", R"({\rtf1{\*\pn\pnlvlblt{\pntxtb\'B7}}one\par two\par\pard three\par})", true},
    {"NonAscii", R"({\rtf1\ansicpg1252 \'e9\u8364?\u-10179?\u-8704?\u26085?\par})", true},
    {"TabsBracesBackslashes", R"({\rtf1 a\tab\{b\}\\c\par})", true},
    {"EmptyParagraphsKeepTheirFont",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Verdana;}}\f1\fs28\par\par\f0 x\par})", true},
    {"LeadingBlanksAndDigits", R"({\rtf1\b  two blanks\b0 123\par})", true},
    {"Picture",
     R"({\rtf1 {\pict\pngblip\picw1\pich1\picwgoal30\pichgoal45 89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c63f8cfc0000003010100c9fe92ef0000000049454e44ae426082}\par})",
     true},
    {"TextInAFontNamedSymbol", R"({\rtf1{\fonttbl{\f0\fnil Symbol;}}\f0 abc\par})", true},
    {"TextBeforeAPictureInItsGroup", R"({\rtf1 a{b\{\pict\wmetafile8 0100}c\par})", true},
    {"FontTableInsideAPicture",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 a{\pict\wmetafile8 01{\fonttbl{\f0 Courier;}}00}\par b\par})", true},
    {"FontNamesThatAreNoFaces",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 \'7b\'3b\'7d;}{\f2  Padded  ;}}\f1 a\f2 b\par})", false},
    {"LineBreak", R"({\rtf1 a\line b\par})", true},
    {"LineBreakFirst", R"({\rtf1\line a\par})", true},
    {"LineBreakLast", R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Verdana;}}\f1 a\line\par})", true},
    {"LineBreakInARunOfOtherFormatting", R"({\rtf1{\i a}\line b{\i\line c}\par})", true},
    {"NumberedList", R"({\rtf1{\*\pn\pnlvlbody\pndec}one\par two\par})", true},
    // Found by the fuzzer: the number is written in the paragraph's formatting, which must all read back.
    {"NumberedEmptyParagraphRaised", R"({\rtf\up\ls2)", false},
    {"NumberedParagraphsHighlightedAndLowered",
     R"({\rtf1{\colortbl ;\red9\green9\blue9;}{\*\pn\pnlvlbody\pndec}\highlight1 a\par\sub b\par})", false},
    {"ParagraphAndCharacterFormatting",
     R"({\rtf1\qj\li720\ri360\fi-360\sb120\sa60\sl-300{\colortbl ;\red9\green9\blue9;}\highlight1 x\super y\sub z\par)"
     R"(\pard\sl360\slmult1 a\par})",
     true},
    {"Table",
     R"({\rtf1\trowd\cellx100\cellx200\intbl a\cell b\par c\cell\row\intbl\cell\cell\row\pard after\par})",
     true},
    {"RichEditSample", "@richedit-bullets.rtf", false},
    {"WordProcessorSample", "@wordprocessor-formatting.rtf", false},
    {"ConverterSample", "@converter-minutes.rtf", false},
    {"MetafileSample", "@metafile-picture.rtf", true},
    // Reported slow once by the fuzzer while the machine was busy; it reads in milliseconds.
    {"FuzzedListTableAndCells", "@fuzz-slow-report.rtf", false},
    // Found by the fuzzer: a damaged shape whose picture groups nest inside one another.
    {"FuzzedNestedShapePictures", "@fuzz-round-trip.rtf", false},
};

// The case name becomes the last part of the test's name, so a failing input can be run alone.
// GoogleTest needs these names to be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, RtfRoundTripTest, ::testing::ValuesIn(ROUND_TRIP_CASES),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RtfWriterTest, PastedPictureSurvivesARoundTrip)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Different colours in opposite corners make a flipped, mirrored or channel-swapped picture
    // compare unequal.
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(2, 1, Qt::blue);
    QTextDocument document;
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted")), image);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("see "));
    QTextImageFormat picture;
    // The name must equal the URL the image was added under, as that is how the document finds the
    // pixels.
    picture.setName(QStringLiteral("pasted"));
    picture.setWidth(30);
    picture.setHeight(20);
    cursor.insertImage(picture);

    const QByteArray written = CRtfWriter::Write(document);
    // The picture's own size in pixels and its shown size are written separately: 3 by 2 pixels,
    // shown at 30 by 20, which is 450 by 300 twips. The hex digits after them are the start of the
    // PNG signature.
    EXPECT_TRUE(written.contains("{\\pict\\pngblip\\picw3\\pich2\\picwgoal450\\pichgoal300 89504e47"));
    const auto read = Read(written);
    // A text document holds a picture as the character U+FFFC with an image format, so the picture
    // is looked up by that character.
    const QTextImageFormat readPicture = FormatOf(*read, QStringLiteral("\ufffc")).toImageFormat();
    EXPECT_EQ(readPicture.width(), 30);
    EXPECT_EQ(readPicture.height(), 20);
    const QImage readImage =
        read->resource(QTextDocument::ImageResource, QUrl(readPicture.name())).value<QImage>();
    // QImage's comparison includes the pixel format, and the decoded picture may have another one,
    // so it is converted first.
    EXPECT_EQ(readImage.convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(CRtfWriter::Write(*read), written);
}

TEST_F(RtfWriterTest, CharactersItCannotWriteLeaveTheSameBytesOnTheNextStore)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // A control character and an object character with no image behind it: neither is text a
    // reader could show.
    cursor.insertText(QStringLiteral("\u0001\ufffc"), bold);
    cursor.insertText(QStringLiteral("\u2028x\u2028"));
    // A paragraph with nothing to write in a font used nowhere else: the font is not in the table either.
    cursor.insertBlock();
    QTextCharFormat courier;
    courier.setFontFamilies(QStringList{QStringLiteral("Courier New")});
    cursor.insertText(QStringLiteral("\u0002"), courier);
    const QByteArray written = CRtfWriter::Write(document);
    // A font entry for text that is not written would be there on the first store and gone on the
    // next, since the reread document has no run in that font.
    EXPECT_FALSE(written.contains("Courier"));
    EXPECT_EQ(CRtfWriter::Write(*Read(written)), written);
}

TEST_F(RtfWriterTest, EmptinessFollowsThePlainText)
{
    QTextDocument document;
    EXPECT_EQ(Text(*Read(CRtfWriter::Write(document))), "");
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.setCharFormat(bold);
    // Setting a format and inserting an empty string leaves formatting at the cursor but no text,
    // which must still read back as empty.
    cursor.insertText(QStringLiteral(""));
    EXPECT_EQ(Text(*Read(CRtfWriter::Write(document))), "");
    // A discussion that holds only a picture is not empty.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")),
                         QImage(2, 2, QImage::Format_RGB32));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("p"));
    cursor.insertImage(picture);
    // The plain text of a picture is its U+FFFC character, so a test for empty text sees it.
    EXPECT_FALSE(Read(CRtfWriter::Write(document))->toPlainText().isEmpty());
}

TEST_F(RtfWriterTest, MergedExportKeepsTheFormattingTheEditorShowed)
{
    QTextDocument document;
    BuildDiscussion(document);
    const auto merged = MergedExport(CRtfWriter::Write(document));

    // The two line ends come from the \par words MergedExport adds; apart from them the text must
    // match the editor's.
    EXPECT_EQ(Text(*merged), Text(document) + "\n\n");
    EXPECT_TRUE(Bold(FormatOf(*merged, "9:30")));
    // Checks the neighbour too, as formatting that is never switched off would pass the check for
    // bold alone.
    EXPECT_FALSE(Bold(FormatOf(*merged, "Ann")));
    EXPECT_TRUE(FormatOf(*merged, "really").fontItalic());
    EXPECT_TRUE(FormatOf(*merged, "paused").fontUnderline());
    EXPECT_EQ(FormatOf(*merged, "over").foreground().color(), QColor(192, 0, 0));
    // Text after the red word must go back to having no colour of its own, not to an explicit
    // black.
    EXPECT_EQ(FormatOf(*merged, " by").foreground().style(), Qt::NoBrush);
    EXPECT_EQ(FormatOf(*merged, "Ann").fontPointSize(), 10);
    EXPECT_EQ(Family(FormatOf(*merged, "Ann")), "Tahoma");
    EXPECT_EQ(ListStyle(BlockOf(*merged, "Budget")), QTextListFormat::ListDisc);
    EXPECT_EQ(ListStyle(BlockOf(*merged, "Hiring")), QTextListFormat::ListDisc);
    // The paragraph after the bullets must be outside the list, so the list's formatting has to
    // end with its last item.
    EXPECT_EQ(ListStyle(BlockOf(*merged, "Caf")), QTextListFormat::ListStyleUndefined);
    EXPECT_EQ(BlockOf(*merged, "Caf").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}
TEST_F(RtfWriterTest, EverythingTheEditorShowsSurvivesAStore)
{
    QTextDocument document;
    BuildRichDocument(document);
    const QByteArray written = CRtfWriter::Write(document);
    const auto read = Read(written);
    // Compares with the document as built, not with an earlier reading, so formatting lost on the
    // very first store is caught.
    EXPECT_EQ(Summary(*read), Summary(document));
    EXPECT_EQ(CRtfWriter::Write(*read), written);
    // Numbers continue where a list goes on after another, and rich-edit readers see them too.
    EXPECT_EQ(BlockOf(*read, "Third").textList(), BlockOf(*read, "First").textList());
    // The number is written twice: \pntext holds it as ready text and the \pn group describes the
    // numbering. It must be 3 although other lists come between the second and third items.
    EXPECT_TRUE(written.contains("{\\pntext 3.\\tab}{\\*\\pn\\pnlvlbody\\pndec")) << written.toStdString();
}

TEST_F(RtfWriterTest, MergedExportShowsListNumbersBulletsAndCellsApart)
{
    QTextDocument document;
    BuildRichDocument(document);
    const auto merged = MergedExport(CRtfWriter::Write(document));
    // Numbers are expected as text in front of the item, and table cells end in a tab and rows in
    // a line end. The first row holds "A1", two paragraphs and an empty cell, which gives
    // "A1\tB1\nB1 second\t\t\n"; the second has two empty cells before "C2".
    const std::string text = Text(*merged);
    // Words the merger leaves out leave no blank behind.
    for (const char* shown :
         {"E = mc2 and H2O are marked\nFixed lines\n", "1.\tFirst\n2.\tSecond\na.\tSub one\nb.\tSub two\n",
          "3.\tThird\nI.\tRoman\n", "Table:\nA1\tB1\nB1 second\t\t\n\t\tC2\t\nAfter"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    EXPECT_EQ(ListStyle(BlockOf(*merged, "Deep bullet")), QTextListFormat::ListDisc);
    // The sample document contains no semicolon, while RTF tables end their entries with one, so a
    // semicolon in the text can only come from a table.
    EXPECT_EQ(text.find(';'), std::string::npos) << "the list tables' text leaked";
}

TEST_F(RtfWriterTest, LineBreakInABulletStaysInItAfterAStoreAndInTheExport)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.createList(bullets);
    // U+2028 is a line break within a paragraph, so this is one bullet on two lines.
    cursor.insertText(QStringLiteral("one\u2028two"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("three"));
    const QByteArray written = CRtfWriter::Write(document);
    // Runs the same checks on the stored document and on the merged export. The list holds unique
    // pointers, which can't be copied, so the loop takes them by reference.
    for (const auto& read : {Read(written), MergedExport(written)})
    {
        const QTextBlock first = BlockOf(*read, "one");
        EXPECT_EQ(first.text(), QStringLiteral("one\u2028two"));
        EXPECT_EQ(ListStyle(first), QTextListFormat::ListDisc);
        // Stops the test here if the list is lost, as the next line goes through the pointer.
        ASSERT_NE(first.textList(), nullptr);
        // Two items mean the line break did not split the first bullet, which would give three,
        // and the paragraphs the export adds at the end did not join the list.
        EXPECT_EQ(first.textList()->count(), 2);
    }
    EXPECT_EQ(CRtfWriter::Write(*Read(written)), written);
}
TEST_F(RtfWriterTest, PastedHtmlIsStoredOnceAndThenTheSameEveryTime)
{
    // What Qt makes of pasted HTML has more than the writer writes (cells spanning others); after the first
    // store, an unedited discussion gives back the very bytes it was loaded with.
    QTextDocument document;
    document.setHtml(QStringLiteral(
        "<p style='line-height:150%; margin-left:30px; text-align:justify'>E = mc<sup>2</sup> "
        "<span style='background:yellow'>H<sub>2</sub>O</span><br>line two</p>"
        "<ol><li>one</li><li>two<ul><li>in</li><li>in2<ol type='a'><li>deep</li></ol></li></ul></li></ol>"
        "<blockquote>quote</blockquote><table border=1><tr><td rowspan=2>tall</td><td>b<p>b2</p></td></tr>"
        "<tr><td>c</td></tr><tr><td colspan=2>wide</td></tr></table><p>end</p>"));
    const QByteArray written = CRtfWriter::Write(document);
    const auto read = Read(written);
    // The reading is not compared with the pasted document, because merged cells may change on the
    // first store; what counts is that the second store changes nothing more.
    EXPECT_EQ(CRtfWriter::Write(*read), written);
    for (const char* text : {"E = mc2 H2O\u2028line two", "deep", "quote", "tall", "b2", "c", "wide", "end"})
        EXPECT_TRUE(BlockOf(*read, QString::fromUtf8(text)).isValid()) << text;
    // Lists the editor may hold that read back as others: of no style, of no level.
    QTextDocument lists;
    QTextCursor cursor(&lists);
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListStyleUndefined);
    cursor.createList(format);
    cursor.insertText(QStringLiteral("undefined"));
    cursor.insertBlock(QTextBlockFormat());
    format.setStyle(QTextListFormat::ListSquare);
    // The format is reused, so this list differs from the first in both style and level.
    format.setIndent(0);
    cursor.createList(format);
    cursor.insertText(QStringLiteral("no level"));
    QTextBlockFormat absolute;
    absolute.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    cursor.insertBlock(absolute);
    cursor.insertText(QStringLiteral("right"));
    const QByteArray listsWritten = CRtfWriter::Write(lists);
    EXPECT_EQ(CRtfWriter::Write(*Read(listsWritten)), listsWritten);
    // Compared without the mask, as Qt's horizontal mask includes AlignAbsolute: the flag is gone
    // after the store and plain right alignment is left.
    EXPECT_EQ(BlockOf(*Read(listsWritten), "right").blockFormat().alignment(), Qt::AlignRight);
}
} // namespace
} // namespace quorvane
