/*
 * Checks what CRtfReader makes of RTF: sample files and short inputs written in the code are read
 * into a QTextDocument, whose text, formats, lists, tables and pictures are then examined. Some
 * tests go on through CRtfWriter and read its output again, to show that pictures keep their
 * original group and that repeated saving changes nothing more. The table of text cases runs in
 * both the formatted and the text-only mode. Damaged, cut-off and deeply nested input has to be
 * accepted as well, since the fixture's Read records a failure when the reader reports one.
 */
#include "RichTextFixture.h"
#include "richtext/RichTextProperty.h"

#include <QTextTable>
#include <QUrl>

namespace quorvane
{
namespace
{
class RtfReaderTest : public RichTextFixture
{
};

// A small Windows metafile with no bitmap in it: header and end record only.
const char EMPTY_METAFILE[] = "010009000003"
                              "0c000000"
                              "0000"
                              "03000000"
                              "0000"
                              "030000000000";

TEST_F(RtfReaderTest, RichEditBulletsShowTextFormattingAndEachBulletOnce)
{
    const auto document = Read(ReadData("richedit-bullets.rtf"));
    EXPECT_EQ(Text(*document), "Ann opened the meeting at 9:30.\nBudget is over by 5%\nHiring paused until "
                               "March\nCaf\u00e9 \u20ac 12\n");
    EXPECT_TRUE(Bold(FormatOf(*document, "9:30")));
    // The same sentence holds bold and plain words, so this shows that bold begins at the time and
    // not at the start of the paragraph.
    EXPECT_FALSE(Bold(FormatOf(*document, "Ann opened")));
    EXPECT_EQ(FormatOf(*document, "over").foreground().color(), QColor(192, 0, 0));
    EXPECT_TRUE(FormatOf(*document, "paused").fontItalic());
    EXPECT_TRUE(FormatOf(*document, "March").fontUnderline());
    EXPECT_EQ(Family(FormatOf(*document, "Ann")), "Tahoma");
    EXPECT_EQ(FormatOf(*document, "Ann").fontPointSize(), 10);
    // The \pn paragraph and the next one (\pntext alone) are bullets, drawn by the list, not as text.
    const QTextBlock budget = BlockOf(*document, "Budget");
    EXPECT_EQ(ListStyle(budget), QTextListFormat::ListDisc);
    // Comparing the list objects, not just their styles, shows that the second bullet joined the
    // list of the first instead of starting another.
    EXPECT_EQ(BlockOf(*document, "Hiring").textList(), budget.textList());
    EXPECT_EQ(ListStyle(BlockOf(*document, "Caf")), QTextListFormat::ListStyleUndefined);
    // alignment() may carry vertical flags too; the mask leaves the horizontal part to compare.
    EXPECT_EQ(BlockOf(*document, "Caf").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(FormatOf(*document, "Caf").foreground().color(), QColor(0, 0, 255));
}

TEST_F(RtfReaderTest, WordProcessorExportShowsFormattingListsTableAndPicture)
{
    const auto document = Read(ReadData("wordprocessor-formatting.rtf"));
    const std::string text = Text(*document);
    EXPECT_NE(text.find("Right aligned \u2013 with an en dash, na\u00efve caf\u00e9, Z\u00fcrich, "
                        "\u03a9\u03bc\u03ad\u03b3\u03b1, \u65e5\u672c\u8a9e."),
              std::string::npos);
    EXPECT_NE(text.find("Braces { and } and a backslash \\ survive."), std::string::npos);
    EXPECT_EQ(text.find('?'), std::string::npos) << "a \\u fallback was shown";
    EXPECT_EQ(text.find("\u2022"), std::string::npos) << "a bullet was shown as text as well";
    EXPECT_EQ(text.find("1."), std::string::npos) << "a number was shown as text as well";
    EXPECT_EQ(text.find("Default Page Style"), std::string::npos);
    EXPECT_EQ(text.find("Normal"), std::string::npos);

    EXPECT_TRUE(Bold(FormatOf(*document, "bold")));
    EXPECT_TRUE(FormatOf(*document, "italic").fontItalic());
    EXPECT_TRUE(FormatOf(*document, "underlined").fontUnderline());
    EXPECT_TRUE(FormatOf(*document, "struck").fontStrikeOut());
    EXPECT_EQ(FormatOf(*document, "Centred red").foreground().color(), QColor(192, 0, 0));
    EXPECT_EQ(Family(FormatOf(*document, "mono")), "Courier New");
    EXPECT_EQ(Family(FormatOf(*document, "Plain first")), "DejaVu Serif");
    EXPECT_EQ(BlockOf(*document, "Centred").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(BlockOf(*document, "Right aligned").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);

    EXPECT_EQ(ListStyle(BlockOf(*document, "First bullet")), QTextListFormat::ListDisc);
    EXPECT_EQ(ListStyle(BlockOf(*document, "Numbered one")), QTextListFormat::ListDecimal);
    // itemText gives the number Qt draws for the paragraph, so "2." shows that it goes on counting
    // in the list of the one before.
    EXPECT_EQ(BlockOf(*document, "Numbered two").textList()->itemText(BlockOf(*document, "Numbered two")),
              "2.");

    // If A1 is missing, BlockOf returns an invalid block, whose position is 0, and table stays
    // null. If A1 stands outside a table, frameAt gives a frame that the cast turns into null.
    // Either way the assertion below ends the test before table is used.
    const QTextTable* table =
        BlockOf(*document, "A1").position() > 0
            ? qobject_cast<QTextTable*>(document->frameAt(BlockOf(*document, "A1").position()))
            : nullptr;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), "B2");

    // The PNG of \shppict is shown at its goal size scaled by 200 %; the metafile beside it is not.
    const QTextCharFormat picture = FormatOf(*document, QString(QChar::ObjectReplacementCharacter));
    ASSERT_TRUE(picture.isImageFormat());
    // At 200 % a width of 16 pixels means a goal of 8 pixels, which is 120 twips at 15 twips to
    // the pixel.
    EXPECT_EQ(picture.toImageFormat().width(), 16);
    EXPECT_FALSE(picture.property(RichTextProperty::PNG_DATA).toByteArray().isEmpty());
    // Two picture characters in a row would mean that the metafile was shown beside the PNG.
    EXPECT_EQ(text.find(QString(QChar::ObjectReplacementCharacter).repeated(2).toStdString()),
              std::string::npos);
}

TEST_F(RtfReaderTest, ConverterMinutesShowHeadingEmphasisAndDashes)
{
    const auto document = Read(ReadData("converter-minutes.rtf"));
    // The numbers and the dash are part of the text in this sample, with a tab after them, unlike
    // in the samples whose numbers and bullets are drawn by lists.
    EXPECT_EQ(Text(*document),
              "Weekly Meeting\nWhere: Board Room\n1.\tBudget review\n\u2013\tAnn said: we are "
              "on track.\n2.\tHiring\nAction: Bob \u2014 prepare offer (due Fri)");
    EXPECT_TRUE(Bold(FormatOf(*document, "Weekly")));
    EXPECT_EQ(FormatOf(*document, "Weekly").fontPointSize(), 18);
    EXPECT_TRUE(Bold(FormatOf(*document, "Where:")));
    EXPECT_FALSE(Bold(FormatOf(*document, "Board Room")));
    EXPECT_TRUE(FormatOf(*document, "on track").fontItalic());
    EXPECT_EQ(Family(FormatOf(*document, "Hiring")), "Helvetica");
}

TEST_F(RtfReaderTest, EmptyDiscussionTemplateStartsInTheExportFontAtTenPoints)
{
    // The template a new discussion starts from, with the export font filled in; its length counts the NUL.
    const char text[] =
        "{\\rtf1\\ansi\\deftab720{\\fonttbl{\\f0\\fnil\\fcharset1 Verdana;}{\\f7\\fnil\\fcharset1 "
        "Verdana;}}\\f7\\fs20\\par}";
    // sizeof takes in the closing NUL, so the reader gets a zero byte after the last brace; it
    // must add neither text nor a second paragraph.
    const auto document = Read(QByteArrayView(text, sizeof text));
    EXPECT_EQ(Text(*document), "");
    EXPECT_EQ(document->blockCount(), 1);
    // The empty document has no fragment for FormatOf to find. A new cursor stands at the start,
    // and its format is the one that text typed there would take.
    const QTextCharFormat format = QTextCursor(document.get()).charFormat();
    // The template ends by choosing \f7, the second entry of its font table, and \fs20, which is
    // 20 half-points.
    EXPECT_EQ(Family(format), "Verdana");
    EXPECT_EQ(format.fontPointSize(), 10);
    // Stored without an edit, it is still empty.
    EXPECT_EQ(Text(*Read(CRtfWriter::Write(*document))), "");
}

// An RTF input and the plain text that its document must show, with a line feed between
// paragraphs.
struct TextCase
{
    // Ends the name of the generated test: unique in the table, and made of letters, digits and
    // underscores.
    const char* name;
    // Ends at its first NUL, so input with a zero byte in it cannot stand in this table;
    // DamagedInputIsReadAsFarAsItGoes has such a case.
    const char* rtf;
    const char* text;
};

class RtfReaderTextTest : public RtfReaderTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(RtfReaderTextTest, ShowsTheText)
{
    EXPECT_EQ(Text(*Read(GetParam().rtf)), GetParam().text);
    // The text-only mode must apply the same rules for code pages, fallbacks and hidden groups, so
    // it is held to the same expected text.
    EXPECT_EQ(Text(*Read(GetParam().rtf, CRtfReader::Content::TextOnly)), GetParam().text);
}

const TextCase TEXT_CASES[] = {
    {"AnsiCodePage", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80 \'93q\'94})", "caf\u00e9 \u20ac \u201cq\u201d"},
    {"CyrillicCodePage", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})",
     "\u041f\u0440\u0438\u0432\u0435\u0442"},
    {"FontCharsetBeforeCodePage",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset204 Arial CYR;}}\f0 \'e9\f1 \'e9})",
     "\u00e9\u0439"},
    {"DefaultCharsetTakesTheDocumentPage",
     R"({\rtf1\ansi\ansicpg1253{\fonttbl{\f0\fnil\fcharset1 Tahoma;}}\f0 \'e1\'e2})", "\u03b1\u03b2"},
    {"DoubleByteCharset", R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset128 MS Gothic;}}\f0 \'93\'fa\'96\'7b})",
     "\u65e5\u672c"},
    {"SymbolFont", R"({\rtf1{\fonttbl{\f0\fnil\fcharset2 Symbol;}}\f0 \'b7 a})", "\u2022 \u03b1"},
    {"UnicodeSkipsOneFallback", R"({\rtf1\uc1 x\u8364?y\u8364\'80z})", "x\u20acy\u20acz"},
    {"UnicodeSkipCountIsGroupState", R"({\rtf1\uc1 {\uc2 \u8364??}\u8364?})", "\u20ac\u20ac"},
    {"UnicodeWithoutFallback", R"({\rtf1\uc0 \u8364 x})", "\u20acx"},
    {"NegativeUnicode", R"({\rtf1\u-3913?})", "\uf0b7"},
    {"SurrogatePair", R"({\rtf1\u-10179?\u-8704?})", "\U0001F600"},
    {"ControlSymbols", R"({\rtf1 a\~b\-c\_d\{\}\\})", "a b\u00adc\u2011d{}\\"},
    {"CharacterWords", R"({\rtf1\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
     "\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
    {"TabLineAndParagraph", "{\\rtf1 a\\tab b\\line c\\par d\\\r\ne}", "a\tb\nc\nd\ne"},
    {"NumberTextWithoutPnIsTheNumber", R"({\rtf1{\pntext 1.1.\tab}{\fi-600\li600\ls2\ilvl1 Travel\par}})",
     "1.1.\tTravel"},
    {"NumberTextOfAPnParagraphIsNotShown", R"({\rtf1{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec}One\par})", "One"},
    {"FieldShowsItsResult", R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt here}}.})",
     "see here."},
    {"FieldInstructionWithoutStarIsHidden", R"({\rtf1 p{\field{\fldinst PAGE}{\fldrslt 3}}})", "p3"},
    {"SkippedDestinations",
     R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s1 Heading;}}{\header H}{\footer F}{\*\unknown U}{\*\themedata 504b0304}{\*\datastore 0105}{\*\generator G;}text})",
     "text"},
    {"HiddenText", R"({\rtf1 a{\v hidden}b})", "ab"},
    {"BinaryDataIsNotText", "{\\rtf1 a{\\*\\blob\\bin2 {}}b\\bin2 zzc}", "abc"},
    {"ControlCharactersAreNotText", "{\\rtf1 a\bb\tc\\'07d\\u8?e\\u65532?f}", "ab\tcdef"},
    {"PlainText", "first line\r\nsecond\rthird", "first line\nsecond\nthird"},
    {"PlainTextNotUtf8", "caf\xe9", "caf\u00e9"},
    {"ClosingBraceEndsTheDocument", "{\\rtf1 in}out", "in"},
    // A word processor ends its sections after their last paragraph.
    {"SectionEndAfterAParagraphAddsNone", R"({\rtf1 a\par\sect\sectd b\sect\par c\par \sect})", "a\nb\n\nc"},
    {"DoubleByteTrailWrittenAsItIs",
     R"({\rtf1\ansi\ansicpg932 \'83Ax\'83\\y\'82\'a0{\fonttbl{\f1\fcharset128 MS Mincho;}}\f1 \'83A})",
     "\u30a2x\u30bdy\u3042\u30a2"},
    {"MacRoman", R"({\rtf1\mac caf\'8e \'a5})", "caf\u00e9 \u2022"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtfReaderTextTest, ::testing::ValuesIn(TEXT_CASES),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Reads the sample files in both modes, so that lists, tables and pictures are compared as well as
// the short inputs of the text cases.
TEST_F(RtfReaderTest, TextOnlyIsTheTextOfTheFormattedDocumentInFewerRuns)
{
    for (const char* name : {"richedit-bullets.rtf", "wordprocessor-formatting.rtf", "converter-minutes.rtf",
                             "floating-picture.rtf", "metafile-picture.rtf"})
    {
        const QByteArray rtf = ReadData(name);
        const auto text = Read(rtf, CRtfReader::Content::TextOnly);
        EXPECT_EQ(Text(*text), Text(*Read(rtf))) << name;
        // Text that no picture parts is one run.
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        {
            // True while the fragment before was text. Two text fragments in a row mean that a
            // change of format was kept; text, picture, text is as it should be. It starts again
            // with each paragraph, as a paragraph's end parts runs anyway.
            bool afterText = false;
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                const bool isText = !it.fragment().charFormat().isImageFormat();
                EXPECT_FALSE(afterText && isText) << name << ": " << block.text().toStdString();
                afterText = isText;
            }
        }
    }
}

TEST_F(RtfReaderTest, TablesThatComeLateChangeTheTextAfterThem)
{
    // \f1 and \cf1 are chosen once, at the start. There is no colour table yet, so "before" gets
    // no colour. Then font 1 is defined anew and colour 1 for the first time, and "after" shows
    // both although it chooses nothing itself: the numbers in force are looked up in the tables as
    // they stand when the text comes.
    const auto document = Read(R"({\rtf1{\fonttbl{\f1 Arial;}}\f1\cf1 before\par)"
                               R"({\fonttbl{\f1 Courier New;}}{\colortbl;\red0\green128\blue0;}after\par})");
    EXPECT_EQ(Family(FormatOf(*document, "before")), "Arial");
    EXPECT_FALSE(FormatOf(*document, "before").hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(Family(FormatOf(*document, "after")), "Courier New");
    EXPECT_EQ(FormatOf(*document, "after").foreground().color(), QColor(0, 128, 0));
}

TEST_F(RtfReaderTest, BordersBecomeRulesAndPageBreaksPrecedeTheNextParagraph)
{
    const auto document = Read(R"({\rtf1 before\par\brdrt\brdrs\brdrw10\brdrb\brdrs\brdrw10 title\par\pard )"
                               R"(\brdrb\brdrnone plain\par\page next\par})");
    const auto rule = QTextFormat::BlockTrailingHorizontalRulerWidth;
    // "before" has no border of its own. The block format knows a rule below a paragraph but none
    // above it, so the top border of "title" becomes the rule of the paragraph in front.
    EXPECT_TRUE(BlockOf(*document, "before").blockFormat().hasProperty(rule));
    EXPECT_TRUE(BlockOf(*document, "title").blockFormat().hasProperty(rule));
    // \brdrb names the side, and the \brdrnone after it says that no border is drawn there.
    EXPECT_FALSE(BlockOf(*document, "plain").blockFormat().hasProperty(rule));
    // \page stands between two paragraphs, and the break belongs to the one that follows: "next"
    // begins a page, while "plain" keeps the automatic policy.
    EXPECT_EQ(BlockOf(*document, "next").blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(BlockOf(*document, "plain").blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
}

TEST_F(RtfReaderTest, MetafileShowsTheBitmapItCarriesAndKeepsItsGroup)
{
    const QByteArray rtf = ReadData("metafile-picture.rtf");
    const auto document = Read(rtf);
    EXPECT_EQ(Text(*document), "Before \ufffc after.");
    const QTextImageFormat picture =
        FormatOf(*document, QString(QChar::ObjectReplacementCharacter)).toImageFormat();
    // The character format holds a name; the pixels are a resource of the document under that
    // name.
    const QImage image =
        document->resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
    EXPECT_EQ(image.size(), QSize(8, 8));
    EXPECT_EQ(image.pixelColor(4, 4), QColor(255, 0, 0));
    EXPECT_EQ(picture.width(), 8);
    const QByteArray group = picture.property(RichTextProperty::ORIGINAL_GROUP).toByteArray();
    // The kept group begins with its own opening brace, and being found in the input as it stands
    // shows that nothing in it was changed.
    EXPECT_TRUE(group.startsWith("{\\pict\\wmetafile8"));
    EXPECT_TRUE(rtf.contains(group));
    // Written back byte for byte.
    EXPECT_TRUE(CRtfWriter::Write(*document).contains(group));
}

TEST_F(RtfReaderTest, PicturesAndObjectsTheEditorCannotDrawKeepTheirGroup)
{
    const QByteArray metafile = QByteArray("{\\pict\\wmetafile8\\picw2540\\pich1270 ") + EMPTY_METAFILE + "}";
    const QByteArray emf = "{\\pict\\emfblip\\picwgoal720\\pichgoal360 0100000058000000}";
    // The object carries a picture in its \result. The object's group must be kept as a whole, not
    // just the picture inside it, and it must show as one character.
    const QByteArray object =
        QByteArray("{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1440\\objh720"
                   "{\\*\\objdata 01050000020000000f000000}{\\result{\\pict\\wmetafile8 ") +
        EMPTY_METAFILE + "}}}";
    const QByteArray rtf = "{\\rtf1 a" + metafile + "b" + emf + "c" + object + "d\\par}";
    const auto document = Read(rtf);
    EXPECT_EQ(Text(*document), "a\ufffcb\ufffcc\ufffcd");
    const QByteArray written = CRtfWriter::Write(*document);
    // A count of 1 rules out both a lost and a doubled group. The metafile inside the object does
    // not count for the first one, as it lacks the \picw and \pich of that group.
    for (const QByteArray& group : {metafile, emf, object})
        EXPECT_EQ(written.count(group), 1) << group.toStdString();
    // Placeholders have the picture's size: 1 inch by half an inch is 96 by 48 pixels.
    const QTextImageFormat placeholder = FormatOf(*document, QStringLiteral("\ufffc")).toImageFormat();
    // For a metafile \picw counts hundredths of a millimetre: 2540 is 25.4 mm, one inch.
    EXPECT_EQ(placeholder.width(), 96);
    EXPECT_EQ(placeholder.height(), 48);
    // Once the user deletes a picture its group is gone.
    QTextCursor cursor(document.get());
    // Position 1 lies between "a" and the first picture, so deleteChar takes out that picture, the
    // metafile.
    cursor.setPosition(1);
    cursor.deleteChar();
    EXPECT_FALSE(CRtfWriter::Write(*document).contains(metafile));
}

TEST_F(RtfReaderTest, FloatingPictureShowsAtItsPlaceAndKeepsItsShape)
{
    const QByteArray rtf = ReadData("floating-picture.rtf");
    const auto document = Read(rtf);
    // The shape's fallback (a metafile between paragraphs) is not shown beside it.
    EXPECT_EQ(Text(*document), "Before \ufffcafter.");
    const QTextImageFormat picture = FormatOf(*document, QStringLiteral("\ufffc")).toImageFormat();
    EXPECT_EQ(picture.width(), 96);
    EXPECT_EQ(picture.height(), 48);
    const QImage image =
        document->resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
    // The image has 2 by 1 pixels and is shown at 96 by 48, so the shown size does not come from
    // the pixels.
    EXPECT_EQ(image.size(), QSize(2, 1));
    const qsizetype start = rtf.indexOf("{\\shp{");
    // Cuts the shape out of the sample, from its opening brace to the two braces in front of
    // "after"; the + 2 takes those braces in.
    const QByteArray shape = rtf.mid(start, rtf.indexOf("}}after") + 2 - start);
    EXPECT_EQ(picture.property(RichTextProperty::ORIGINAL_GROUP).toByteArray(), shape);
    const QByteArray written = CRtfWriter::Write(*document);
    EXPECT_EQ(written.count(shape), 1);
    // Reading the output and writing it again must give the same bytes, so a document does not
    // change or grow with further saving.
    EXPECT_EQ(CRtfWriter::Write(*Read(written)), written);
    // Of a damaged shape only the picture shows, so its kept group is the only copy of the rest.
    const QByteArray damaged = R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn pib}{\sv{\pict\pngblip 00}}}})"
                               R"({\shp@x b{\pict\wmetafile8 01}}}c\par})";
    const QByteArray once = CRtfWriter::Write(*Read(damaged));
    // One picture character stands for the whole shape. The "b" inside it is not shown as text,
    // neither at first nor after the way through the writer.
    EXPECT_EQ(Text(*Read(once)), "a\ufffcc");
    EXPECT_EQ(CRtfWriter::Write(*Read(once)), once);
    // A picture begun inside a value's own group is still the shape's: it shows once, as the shape, and not
    // again each time the shape is written and read back.
    const QByteArray inValue = R"({\rtf1 a{\shp{\*\shpinst{\sp{\sn pib}{\sv 1\pict\wmetafile8 01}})"
                               R"({\sp{\sn pib}{\sv{\pict\wmetafile8 02}}}}}c\par})";
    // Two pictures lie in this shape, one directly in the \sv group and one in a group of its own
    // inside \sv; together they still give one character.
    const QByteArray inValueWritten = CRtfWriter::Write(*Read(inValue));
    EXPECT_EQ(Text(*Read(inValueWritten)), "a\ufffcc");
    EXPECT_EQ(CRtfWriter::Write(*Read(inValueWritten)), inValueWritten);
    // Shape properties outside a shape, and a shape without a picture, show nothing of their own; a stray
    // property name or value is no group to leave out.
    EXPECT_EQ(
        Text(*Read(R"({\rtf1 a{\sp{\sn pib}{\sv{\pict\pngblip 00}}}b{\shp{\*\shpinst{\sp{\sn x}{\sv 1}}})"
                   R"({\shprslt c}}d})")),
        "abcd");
    EXPECT_EQ(Text(*Read(R"({\rtf1 a\sn b\sv c})")), "abc");
}

// Each input breaks off, overflows a number or closes more groups than it opened. The reader must
// accept it and show the text it could make out.
TEST_F(RtfReaderTest, DamagedInputIsReadAsFarAsItGoes)
{
    struct Case
    {
        // A QByteArray and not a plain pointer, because the last input has a zero byte in its
        // middle and states its length of 11 itself.
        QByteArray rtf;
        std::string text;
    };
    const Case cases[] = {
        {"{\\rtf1 {\\b open groups", "open groups"},
        {"{\\rtf1 a}}}}}", "a"},
        {"{\\rtf1 a\\bin99999999 bcd}", "a"},
        {"{\\rtf1 {\\pict\\pngblip\\bin99999999 12}x}", ""},
        {"{\\rtf1\\fs99999999999999999999 big\\u99999999999999? \\uc99999999999 z}", "big\uffff z"},
        {"{\\rtf1\\f-2147483648\\cf99999\\ls-5\\ilvl999\\li-99999999 text}", "text"},
        {"{\\rtf1 cut\\'", "cut"},
        {"{\\rtf1 cut\\'4", "cut"},
        {"{\\rtf1 a\\'zz b}", "azz b"},
        {"{\\rtf1 {\\pict\\pngblip 89504e47zz}x}", "\ufffcx"},
        {"{\\rtf1 {\\pict\\jpegblip\\picwgoal2147483647\\pichgoal-5 ffd8}x}", "\ufffcx"},
        {"{\\rtf1 {\\object{\\result", ""},
        {"{\\rtf1{\\fonttbl{\\f0 Unterminated", ""},
        {"{\\rtf1\\cell\\cell\\row\\intbl x\\cell\\row\\pard y}", "\n\n\nx\n\ny"},
        {"{\\rtf1 \\", ""},
        {QByteArray("{\\rtf1 a\0b}", 11), "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(*Read(c.rtf)), c.text) << c.rtf.toStdString();
}

TEST_F(RtfReaderTest, ListParagraphEndedTwiceStaysInAList)
{
    // The cell ends the paragraph and the end of the document ends it again; the list it joined first is gone
    // by then, as the document deletes a list that loses its last paragraph.
    for (const char* rtf : {"{\\rtf{\\pn\\pnlvlblt}\\cell", "{\\rtf1\\ls1\\cell"})
    {
        const auto document = Read(rtf);
        const QList<QTextFrame*> frames = document->rootFrame()->childFrames();
        // Ends the test if there is no table, since first() below needs an entry.
        ASSERT_EQ(frames.size(), 1) << rtf;
        const auto* table = qobject_cast<QTextTable*>(frames.first());
        ASSERT_NE(table, nullptr) << rtf;
        EXPECT_NE(table->cellAt(0, 0).firstCursorPosition().block().textList(), nullptr) << rtf;
    }
}

TEST_F(RtfReaderTest, LaterListDefinitionsOfAnIdReplaceTheLevelsTheyGive)
{
    // List 7 is defined twice. The first definition gives level 0 as decimal (0) and level 1 as
    // lower-case letters (4); the second gives just level 0, as upper-case letters (3). So "a"
    // takes the later style and "b" keeps the earlier one. \ls1 leads to list 7 and \ls2 to list 8
    // through the override table. List 8 defines level 0 alone, as upper-case Roman (1), so "d" on
    // level 1 falls back to decimal.
    const auto document =
        Read(R"({\rtf1{\*\listtable{\list\listlevel\levelnfc0\listlevel\levelnfc4\listid7})"
             R"({\list\listlevel\levelnfc3\listid7}{\list\listlevel\levelnfc1\listid8}})"
             R"({\*\listoverridetable{\listoverride\listid7\ls1}{\listoverride\listid8\ls2}})"
             R"(\pard\ls1 a\par\pard\ls1\ilvl1 b\par\pard\ls2 c\par\pard\ls2\ilvl1 d\par})");
    EXPECT_EQ(ListStyle(BlockOf(*document, "a")), QTextListFormat::ListUpperAlpha);
    EXPECT_EQ(ListStyle(BlockOf(*document, "b")), QTextListFormat::ListLowerAlpha);
    EXPECT_EQ(ListStyle(BlockOf(*document, "c")), QTextListFormat::ListUpperRoman);
    EXPECT_EQ(ListStyle(BlockOf(*document, "d")), QTextListFormat::ListDecimal); // a level the list lacks
}

TEST_F(RtfReaderTest, BulletsKeepTheirShapeFromTheGlyphOfTheirLevel)
{
    // All three levels are bullets (\levelnfc23) and differ in their \leveltext, where \'01 gives
    // the length and the glyph follows: U+2022 makes a disc, the letter o a circle, and -3929 +
    // 65536 = 61607, U+F0A7, a square. The third text also has \leveltemplateid5 in front of the
    // length, which must not be taken for the glyph.
    const auto document =
        Read(R"({\rtf1{\*\listtable{\list\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}\listlevel\levelnfc23)"
             R"({\leveltext\'01o;}\listlevel\levelnfc23{\leveltext\leveltemplateid5\'01\u-3929 ?;}\listid1}})"
             R"({\*\listoverridetable{\listoverride\listid1\ls1}})"
             R"(\pard\ls1 a\par\pard\ls1\ilvl1 b\par\pard\ls1\ilvl2 c\par})");
    EXPECT_EQ(ListStyle(BlockOf(*document, "a")), QTextListFormat::ListDisc);
    EXPECT_EQ(ListStyle(BlockOf(*document, "b")), QTextListFormat::ListCircle);
    EXPECT_EQ(ListStyle(BlockOf(*document, "c")), QTextListFormat::ListSquare);
}

TEST_F(RtfReaderTest, HugeListNumbersAreListsOfTheirOwn)
{
    // 268435457 sixteen times over wraps around to sixteen times 1 in 32 bits.
    const auto document =
        Read(R"({\rtf1\pard\ls1 one\par\pard\ls268435457 two\par\pard\ls2147483647 three\par})");
    const QTextBlock one = BlockOf(*document, "one");
    const QTextBlock two = BlockOf(*document, "two");
    // Ends the test before the list is used through the pointer below.
    ASSERT_NE(two.textList(), nullptr);
    // Were the two numbers taken for the same list, "two" would go on in the list of "one" and be
    // numbered "2." instead of "1.".
    EXPECT_NE(two.textList(), one.textList());
    EXPECT_EQ(two.textList()->itemText(two), "1.");
    EXPECT_NE(BlockOf(*document, "three").textList(), nullptr);
}

TEST_F(RtfReaderTest, DeepNestingIsCappedAndReadingGoesOn)
{
    // The groups beyond the cap must still be counted, because " after" stands in the outermost
    // group: if their closing braces were matched against groups further out, the document would
    // end early and lose it.
    const QByteArray rtf =
        "{\\rtf1 " + QByteArray(200000, '{') + "deep" + QByteArray(200000, '}') + " after}";
    EXPECT_EQ(Text(*Read(rtf)), "deep after");
    // A picture beyond the cap is not read; the text after it is.
    const QByteArray picture =
        "{\\rtf1 " + QByteArray(1500, '{') + "{\\pict\\pngblip 8950}x" + QByteArray(1500, '}') + " after}";
    EXPECT_EQ(Text(*Read(picture)), "x after");
}

TEST_F(RtfReaderTest, EveryTruncationOfASampleReadsWithoutFault)
{
    for (const char* name : {"richedit-bullets.rtf", "converter-minutes.rtf"})
    {
        const QByteArray rtf = ReadData(QString::fromLatin1(name));
        // Starts at length 0, the empty input, and stops one byte short of the whole file, so that
        // cuts fall inside control words, escapes and tables. Read itself holds the check: the
        // reader must return true and not crash. The time grows with the square of a sample's
        // size, which matters when adding one.
        for (qsizetype length = 0; length < rtf.size(); ++length)
            Read(rtf.left(length));
    }
}
} // namespace
} // namespace quorvane
