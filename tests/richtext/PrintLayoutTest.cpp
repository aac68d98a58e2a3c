/*
 * Prints documents through CPrintLayout into a PDF and checks the page count, the place of the
 * words and the footers read back from it. The documents are minutes exported from a CMeeting, a
 * generated long text and a generated picture between two words; all of them pass through the RTF
 * reader of the base fixture first. Print then writes the PDF and returns it as PrintedPages,
 * which the tests search by word, page and position. Places on the page are in points, sizes in
 * the RTF in twips, 20 to a point.
 */
#include "RichTextFixture.h"

#include "PrintedPages.h"
#include "export/CRtfExporter.h"
#include "export/ExportFixture.h"
#include "model/CMeeting.h"
#include "richtext/CPrintLayout.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace quorvane
{
namespace
{
constexpr double PAGE_WIDTH = PrintedPages::PAGE_WIDTH;
constexpr double PAGE_HEIGHT = PrintedPages::PAGE_HEIGHT;
// 1334 twips are 66.7 points; the tests hold the text to this margin at the left, the right and
// the top.
constexpr double SIDE_MARGIN = 1334 / 20.0;

class PrintLayoutTest : public RichTextFixture
{
public:
    // Prints the document to a PDF file and reads back every word with its page and place.
    PrintedPages Print(QTextDocument& document)
    {
        // The name is fixed, so a second call in the same test replaces the PDF of the first; the
        // pages returned earlier have been read by then.
        const QString path = m_folder.filePath(QStringLiteral("minutes.pdf"));
        int pageCount = 0;
        {
            // The writer lives in this block alone, so it has let go of the file before the PDF is
            // read below.
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::A4));
            // The writer adds no margins of its own, so the distances measured from the paper's
            // edge are those the layout leaves.
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            const CPrintLayout layout(document, writer);
            // Taken before printing and compared with the finished PDF below, so a layout that
            // announces other pages than it prints fails in whichever test calls this.
            pageCount = layout.PageCount();
            EXPECT_TRUE(layout.Print(writer));
        }
        PrintedPages pages = PrintedPages::Read(path);
        EXPECT_EQ(pages.pageCount, pageCount) << "pages in the PDF";
        return pages;
    }

    // Takes the way through a real export: the meeting is written to an RTF file and that file is
    // read back, so the document holds the page markers the exporter put in.
    std::unique_ptr<QTextDocument> Minutes(const CMeeting& meeting)
    {
        const std::string path = m_folder.filePath(QStringLiteral("minutes.rtf")).toStdString();
        EXPECT_TRUE(CRtfExporter(meeting, true, "Tahoma", 1).Convert(path));
        return Read(QByteArray::fromStdString(ExportFixture::ReadFile(path)));
    }

    // GoogleTest makes a new fixture object for each test, so each has a folder of its own and the
    // fixed file names cannot collide; the folder is removed with the fixture.
    QTemporaryDir m_folder;
};

TEST_F(PrintLayoutTest, ExportShowsItsTextAndFormatting)
{
    const auto document = Minutes(*ExportFixture::WeeklyMeeting());
    const std::string text = Text(*document);
    // The braces and the backslash of the budget topic are RTF syntax and must come back as plain
    // characters, as must the percent signs of "100% %s". The topic is looked for twice, once with
    // its "(Ann)" and once ending its line, so that both places where it is shown are covered.
    for (const char* shown : {"Weekly Sync", "Where: ", "Room 4", "Ann  > ann@example.org",
                              "Apologies: ", "1.\tBudget {Q1} \\ plan  (Ann)", "1.\tBudget {Q1} \\ plan \n",
                              "Line one \nLine two", "1.1.\tDetail", "ACTION:", " Bob  (Due: ",
                              "Prepare offer", "Call them", "Cara  (Completed)", "2.\tHiring", "100% %s"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    EXPECT_EQ(text.find("Page"), std::string::npos) << "the footer is not part of the text";
    EXPECT_EQ(text.find("kvb"), std::string::npos) << "the stylesheet is not part of the text";

    EXPECT_TRUE(Bold(FormatOf(*document, "Weekly Sync")));
    EXPECT_EQ(FormatOf(*document, "Weekly Sync").fontPointSize(), 14);
    EXPECT_EQ(Family(FormatOf(*document, "Room 4")), "Tahoma");
    EXPECT_EQ(FormatOf(*document, "Room 4").fontPointSize(), 10);
    EXPECT_TRUE(Bold(FormatOf(*document, "Line one")));
    EXPECT_TRUE(FormatOf(*document, "Line one").fontItalic());
    EXPECT_TRUE(Bold(FormatOf(*document, "point")));
    EXPECT_FALSE(Bold(FormatOf(*document, "First")));
    // The numbers of the summary and of the items are their \pntext; their \ls lists would show them twice.
    EXPECT_EQ(ListStyle(BlockOf(*document, "1.\tBudget {Q1} \\ plan  (Ann)")),
              QTextListFormat::ListStyleUndefined);
    EXPECT_EQ(ListStyle(BlockOf(*document, "1.1.\tDetail")), QTextListFormat::ListStyleUndefined);
    // Headings carry their rules; page breaks are at the markers.
    EXPECT_TRUE(BlockOf(*document, "Weekly Sync")
                    .blockFormat()
                    .hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    // The markers are text of the document at this stage; PagesEndAtThePageMarkers checks what
    // printing makes of them.
    EXPECT_EQ(document->toPlainText().count(QLatin1String(CPrintLayout::PAGE_MARKER)), 2);
}

// A meeting reduced to the page breaks of its items, with the pages it should print; the length of
// pages is also the expected page count.
struct MeetingCase
{
    // Becomes the end of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits and underscores.
    const char* name;
    std::vector<bool> pageBreakBefore; // one top-level agenda item each
    std::vector<const char*> pages;    // a word that each page shows ("" for a page with only its footer)
};

// The parameter needs a class of its own, as the plain tests of PrintLayoutTest run without one;
// the helpers are inherited.
class PrintMeetingTest : public PrintLayoutTest, public ::testing::WithParamInterface<MeetingCase>
{
};

TEST_P(PrintMeetingTest, PagesEndAtThePageMarkers)
{
    CMeeting meeting;
    meeting.SetTitle("Weekly");
    meeting.SetLocation("Board Room");
    int number = 0;
    for (bool pageBreak : GetParam().pageBreakBefore)
    {
        // Each discussion gets a word of its own, Talk1 for the first item. Finding it on a page
        // shows that the discussion is printed there, which the topic could not, as the summary
        // names it too.
        CAgendaItem& item = ExportFixture::AddAgendaItem(meeting, "Topic" + std::to_string(++number));
        item.SetPageBreakBefore(pageBreak);
        item.SetDiscussion("{\\rtf1{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 Talk" + std::to_string(number) +
                           "\\par}");
    }
    const auto document = Minutes(meeting);
    const PrintedPages printed = Print(*document);
    // Must end the test on a mismatch: the loop below uses one index for the printed and the
    // expected pages.
    ASSERT_EQ(printed.pageCount, int(GetParam().pages.size()));
    const std::vector<QString> pages = printed.Texts();
    for (int page = 0; page < printed.pageCount; ++page)
    {
        const QString expected = QString::fromLatin1(GetParam().pages[page]);
        // An empty page is compared as a whole, so anything printed beside its footer fails: the
        // second page of TwoBreaksInARowGiveAnEmptyPage must read "Page 2 ". The other pages need
        // just contain their word.
        if (expected.isEmpty())
            EXPECT_EQ(pages[page], QStringLiteral("Page %1 ").arg(page + 1));
        else
            EXPECT_TRUE(pages[page].contains(expected)) << pages[page].toStdString();
        EXPECT_FALSE(pages[page].contains(QLatin1String("QXVPAGE")));
    }
    printed.ExpectFooters();
}

// The items start on a new page after the summary, and a break of their own adds another. With
// {false, true, false} the summary is on page 1, Talk1 on page 2, and the second item begins page
// 3, which the third shares, so Talk3 is found there. With {true} the two breaks meet and page 2
// stays empty. Without items there is no break and one page.
const MeetingCase MEETING_CASES[] = {
    {"NoAgendaItems", {}, {"Agenda"}},
    {"HeaderAndSummaryThenTheItems", {false, false}, {"Agenda", "Talk2"}},
    {"PageBreakBeforeAnItem", {false, true, false}, {"Agenda", "Talk1", "Talk3"}},
    {"TwoBreaksInARowGiveAnEmptyPage", {true}, {"Agenda", "", "Talk1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrintMeetingTest, ::testing::ValuesIn(MEETING_CASES),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Lines enough to fill several pages to their foot.
QByteArray LongText()
{
    // \fs24 counts half-points, so the text is 12 points high. Each paragraph begins with a
    // numbered word, Line1 to Line120, by which the tests tell lost and repeated lines.
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ";
    for (int i = 1; i <= 120; ++i)
        rtf += "Line" + QByteArray::number(i) +
               " holds words enough to wrap across the whole width of the "
               "page between its margins.\\par ";
    return rtf + "}";
}

TEST_F(PrintLayoutTest, LongTextWrapsBetweenTheMarginsAndFlowsOverPages)
{
    const auto document = Read(LongText());
    const PrintedPages printed = Print(*document);
    EXPECT_GE(printed.pageCount, 4);
    int lines = 0;
    for (const PrintedPages::Word& word : printed.words)
    {
        if (word.text.startsWith(QLatin1String("Line")))
        {
            // The counter also gives the expected number, so the words must come in order: after
            // Line7 the next must be Line8. A repeated or lost line makes the numbers disagree
            // from there on.
            EXPECT_EQ(word.text, QStringLiteral("Line%1").arg(++lines)) << "a line printed twice or lost";
        }
        // The bounds below are those of the body text; the footers are left to ExpectFooters.
        if (PrintedPages::IsFooter(word))
            continue;
        EXPECT_GT(word.xMin, SIDE_MARGIN - 1);
        EXPECT_LT(word.xMax, PAGE_WIDTH - SIDE_MARGIN + 1);
        EXPECT_GT(word.yMin, SIDE_MARGIN - 1);
        // The bottom margin is 667 twips, 33.35 points, half of the other three. Here as above,
        // one point of tolerance is allowed.
        EXPECT_LT(word.yMax, PAGE_HEIGHT - 667 / 20.0 + 1);
    }
    // Catches lines lost at the end, which the running number cannot notice: a text cut off after
    // Line118 would have matched up to there.
    EXPECT_EQ(lines, 120);
    printed.ExpectFooters();
}

// The bottom margin reaches lower than the footer's top: a full page used to print its last line and the
// page number over each other.
TEST_F(PrintLayoutTest, FullPageEndsAboveTheFooter)
{
    const auto document = Read(LongText());
    const PrintedPages printed = Print(*document);
    ASSERT_GE(printed.pageCount, 2);
    for (int page = 1; page < printed.pageCount; ++page) // every page but the last is full
    {
        // Both start at values that the words of the page can only improve: the footer's top moves
        // up from the paper's lower edge, the lowest text moves down from its upper edge.
        double footerTop = PAGE_HEIGHT;
        double textBottom = 0;
        for (const PrintedPages::Word& word : printed.words)
        {
            if (word.page != page)
                continue;
            if (PrintedPages::IsFooter(word))
                footerTop = std::min(footerTop, word.yMin);
            else
                textBottom = std::max(textBottom, word.yMax);
        }
        EXPECT_LT(textBottom, footerTop) << "page " << page;
        // The page is still filled down to the footer, not cut short.
        EXPECT_GT(textBottom, footerTop - 40) << "page " << page;
    }
    printed.ExpectFooters();
}

// A picture of the given size in twips (a plain PNG), between the paragraphs "Above" and "Below".
QByteArray PictureBetweenWords(int widthTwips, int heightTwips)
{
    // The image is 40 by 40 pixels in all cases; \picwgoal and \pichgoal alone set the size it is
    // shown at, so a case can ask for 40000 twips without a large image.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 Above\\par "
           "{\\pict\\pngblip\\picw40\\pich40\\picwgoal" +
           QByteArray::number(widthTwips) + "\\pichgoal" + QByteArray::number(heightTwips) + " " +
           png.toHex() + "}\\par Below\\par}";
}

TEST_F(PrintLayoutTest, PicturesShrinkToTheColumnAndThePageKeepingTheirProportions)
{
    // 11906 - 2668 = 9238 twips, or 461.9 points.
    constexpr int COLUMN = 11906 - 2 * 1334; // A4's width between the side margins, in twips
    struct Case
    {
        const char* name;
        int widthTwips;
        int heightTwips;
        double printedHeight; // points; 0: as high as the page's text area allows
        int belowPage;
    };
    // The first picture is 18476 twips wide, twice the 9238 of the column, so its height halves
    // too: 2880 becomes 1440 twips, 72 points. The next two fit and keep 1440 and 720 twips, 72
    // and 36 points. The last is 40000 twips high, 2000 points, which no A4 page holds.
    const Case cases[] = {
        {"a screenshot twice the column's width prints at half size", 2 * COLUMN, 2880, 72, 1},
        {"a small picture keeps its size", 1440, 1440, 72, 1},
        {"a picture exactly as wide as the column keeps its size", COLUMN, 720, 36, 1},
        {"a picture taller than a page fills one page of its own", 2880, 40000, 0, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto document = Read(PictureBetweenWords(c.widthTwips, c.heightTwips));
        const PrintedPages printed = Print(*document);
        const auto find = [&printed](const char* text)
        {
            return *std::find_if(printed.words.begin(), printed.words.end(),
                                 [text](const PrintedPages::Word& w) { return w.text == text; });
        };
        const PrintedPages::Word above = find("Above");
        const PrintedPages::Word below = find("Below");
        EXPECT_EQ(above.page, 1);
        // With Above on page 1 and Below on page 3, the tall picture has page 2 to itself; its
        // exact height is not checked.
        EXPECT_EQ(below.page, c.belowPage);
        EXPECT_EQ(printed.pageCount, c.belowPage);
        if (c.printedHeight > 0)
        {
            // The distance between the two words is the picture's height plus some line spacing,
            // which the 8 points of tolerance cover.
            EXPECT_NEAR(below.yMin - above.yMax, c.printedHeight, 8);
        }
        printed.ExpectFooters();
    }
}
} // namespace
} // namespace quorvane
