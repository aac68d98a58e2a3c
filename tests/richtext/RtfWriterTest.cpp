#include "RichTextFixture.h"

#include "export/CRtfColorTable.h"
#include "export/CRtfFontTable.h"
#include "export/ConvertDiscussion.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QUrl>

#include <set>

namespace
{
class RtfWriterTest : public RichTextFixture
{
public:
    // What the editor shows of a document: per paragraph its alignment and list, per run its formatting.
    static std::string Summary(const QTextDocument& document)
    {
        std::string summary;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        {
            summary += "[align " +
                       std::to_string(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) + " list " +
                       std::to_string(ListStyle(block)) + "]";
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                const QTextCharFormat format = it.fragment().charFormat();
                const QString family =
                    Family(format).isEmpty() ? document.defaultFont().family() : Family(format);
                summary +=
                    "{" + it.fragment().text().toStdString() + "|" + family.toStdString() + " " +
                    std::to_string(format.fontPointSize()) + (Bold(format) ? " b" : "") +
                    (format.fontItalic() ? " i" : "") + (format.fontUnderline() ? " u" : "") +
                    (format.fontStrikeOut() ? " s" : "") +
                    (format.foreground().style() != Qt::NoBrush
                         ? " " + format.foreground().color().name().toStdString()
                         : std::string()) +
                    (format.isImageFormat() ? " picture " + std::to_string(format.toImageFormat().width())
                                            : std::string()) +
                    "}";
            }
            summary += "\n";
        }
        return summary;
    }

    // A discussion as the editor builds it: typed text in the export font with some formatting.
    static void BuildDiscussion(QTextDocument& document)
    {
        QTextCursor cursor(&document);
        QTextCharFormat plain;
        plain.setFontFamilies(QStringList{QStringLiteral("Tahoma")});
        plain.setFontPointSize(10);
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
        cursor.createList(bullets);
        cursor.insertText(QStringLiteral("Budget "), plain);
        cursor.insertText(QStringLiteral("over"), red);
        cursor.insertText(QStringLiteral(" by {5%} \\ "), plain);
        cursor.insertText(QStringLiteral("really"), italic);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("Hiring "), plain);
        cursor.insertText(QStringLiteral("paused"), underline);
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

TEST_F(RtfWriterTest, UsesOnlyWordsTheMergerKeepsEachEndedAsItMeasuresThem)
{
    const QByteArray rtf = CRtfWriter::Write(*Read(ReadData("wordprocessor-formatting.rtf")));
    const std::set<QString> allowed = {
        "rtf",      "ansi",   "ansicpg", "deff",     "deflang",  "fonttbl",  "f",       "fnil", "fcharset",
        "colortbl", "red",    "green",   "blue",     "viewkind", "uc",       "pard",    "par",  "plain",
        "fs",       "b",      "i",       "ul",       "strike",   "cf",       "ql",      "qc",   "qr",
        "tab",      "pntext", "pn",      "pnlvlblt", "pnf",      "pnindent", "pntxtb",  "fi",   "li",
        "u",        "pict",   "pngblip", "picw",     "pich",     "picwgoal", "pichgoal"};
    const QRegularExpression word(QStringLiteral(R"(\\([a-z]+)(-?\d+)?(.?))"));
    const QString text = QString::fromLatin1(rtf);
    int count = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); ++count)
    {
        const QRegularExpressionMatch match = it.next();
        EXPECT_TRUE(allowed.count(match.captured(1))) << match.captured(0).toStdString();
        const QString next = match.captured(3);
        const bool colourEntry = match.captured(1) == "blue" && next == ";";
        const bool unicode = match.captured(1) == "u" && next == "?";
        EXPECT_TRUE(next == " " || next == "\\" || next == "{" || next == "}" || next == "\r" ||
                    colourEntry || unicode)
            << match.captured(0).toStdString();
    }
    EXPECT_GT(count, 50);
    EXPECT_TRUE(rtf.contains("\\b0 , \\i italic\\i0 , ")) << rtf.toStdString();
}

struct RoundTripCase
{
    const char* name;
    const char* rtf;
    bool keptWhole; // the writer writes every formatting of the input (else the text may change too: a
                    // numbered list's numbers become text)
};

class RtfRoundTripTest : public RtfWriterTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(RtfRoundTripTest, WritingAgainGivesTheSameBytesAndFormatting)
{
    const QByteArray input = GetParam().rtf[0] == '@' ? ReadData(QString::fromLatin1(GetParam().rtf + 1))
                                                      : QByteArray(GetParam().rtf);
    const auto first = Read(input);
    const QByteArray written = CRtfWriter::Write(*first);
    const auto second = Read(written);
    const QByteArray rewritten = CRtfWriter::Write(*second);
    EXPECT_EQ(rewritten.toStdString(), written.toStdString());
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
    {"LineBreakBecomesParagraph", R"({\rtf1 a\line b\par})", false},
    {"LineBreakFirst", R"({\rtf1\line a\par})", false},
    {"LineBreakLast", R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Verdana;}}\f1 a\line\par})", false},
    {"LineBreakInARunOfOtherFormatting", R"({\rtf1{\i a}\line b{\i\line c}\par})", false},
    {"NumberedListBecomesText", R"({\rtf1{\*\pn\pnlvlbody\pndec}one\par two\par})", false},
    {"DroppedFormatting",
     R"({\rtf1\qj\li720\sb120{\colortbl ;\red9\green9\blue9;}\highlight1 x\super y\par})", false},
    {"Table", R"({\rtf1\trowd\cellx100\cellx200\intbl a\cell b\cell\row\pard after\par})", false},
    {"RichEditSample", "@richedit-bullets.rtf", false},
    {"WordProcessorSample", "@wordprocessor-formatting.rtf", false},
    {"ConverterSample", "@converter-minutes.rtf", false},
    {"MetafileSample", "@metafile-picture.rtf", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtfRoundTripTest, ::testing::ValuesIn(ROUND_TRIP_CASES),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RtfWriterTest, PastedPictureSurvivesARoundTrip)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(2, 1, Qt::blue);
    QTextDocument document;
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted")), image);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("see "));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("pasted"));
    picture.setWidth(30);
    picture.setHeight(20);
    cursor.insertImage(picture);

    const QByteArray written = CRtfWriter::Write(document);
    EXPECT_TRUE(written.contains("{\\pict\\pngblip\\picw3\\pich2\\picwgoal450\\pichgoal300 89504e47"));
    const auto read = Read(written);
    const QTextImageFormat readPicture = FormatOf(*read, QStringLiteral("\ufffc")).toImageFormat();
    EXPECT_EQ(readPicture.width(), 30);
    EXPECT_EQ(readPicture.height(), 20);
    const QImage readImage =
        read->resource(QTextDocument::ImageResource, QUrl(readPicture.name())).value<QImage>();
    EXPECT_EQ(readImage.convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(CRtfWriter::Write(*read), written);
}

TEST_F(RtfWriterTest, CharactersItCannotWriteLeaveTheSameBytesOnTheNextStore)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("\u0001\ufffc"), bold);
    cursor.insertText(QStringLiteral("\u2028x\u2028"));
    // A paragraph with nothing to write in a font used nowhere else: the font is not in the table either.
    cursor.insertBlock();
    QTextCharFormat courier;
    courier.setFontFamilies(QStringList{QStringLiteral("Courier New")});
    cursor.insertText(QStringLiteral("\u0002"), courier);
    const QByteArray written = CRtfWriter::Write(document);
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
    cursor.insertText(QStringLiteral(""));
    EXPECT_EQ(Text(*Read(CRtfWriter::Write(document))), "");
    // A discussion that holds only a picture is not empty.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")),
                         QImage(2, 2, QImage::Format_RGB32));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("p"));
    cursor.insertImage(picture);
    EXPECT_FALSE(Read(CRtfWriter::Write(document))->toPlainText().isEmpty());
}

TEST_F(RtfWriterTest, MergedExportKeepsTheFormattingTheEditorShowed)
{
    QTextDocument document;
    BuildDiscussion(document);
    const std::string discussion = CRtfWriter::Write(document).toStdString();
    CRtfFontTable fonts("Tahoma", 1);
    CRtfColorTable colors;
    const std::string fragment =
        ConvertDiscussion(discussion.data(), discussion.size(), false, fonts, colors);
    const std::string exported = "{\\rtf1\\deftab720 \r\n" + fonts.FormatTable() + colors.FormatTable() +
                                 fragment + "\\par\\par\r\n}\r\n";
    const auto merged = Read(QByteArray::fromStdString(exported));

    EXPECT_EQ(Text(*merged), Text(document) + "\n\n");
    EXPECT_TRUE(Bold(FormatOf(*merged, "9:30")));
    EXPECT_FALSE(Bold(FormatOf(*merged, "Ann")));
    EXPECT_TRUE(FormatOf(*merged, "really").fontItalic());
    EXPECT_TRUE(FormatOf(*merged, "paused").fontUnderline());
    EXPECT_EQ(FormatOf(*merged, "over").foreground().color(), QColor(192, 0, 0));
    EXPECT_EQ(FormatOf(*merged, " by").foreground().style(), Qt::NoBrush);
    EXPECT_EQ(FormatOf(*merged, "Ann").fontPointSize(), 10);
    EXPECT_EQ(Family(FormatOf(*merged, "Ann")), "Tahoma");
    EXPECT_EQ(ListStyle(BlockOf(*merged, "Budget")), QTextListFormat::ListDisc);
    EXPECT_EQ(ListStyle(BlockOf(*merged, "Hiring")), QTextListFormat::ListDisc);
    EXPECT_EQ(ListStyle(BlockOf(*merged, "Caf")), QTextListFormat::ListStyleUndefined);
    EXPECT_EQ(BlockOf(*merged, "Caf").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}
} // namespace
