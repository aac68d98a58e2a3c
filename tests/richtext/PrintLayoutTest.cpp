#include "RichTextFixture.h"

#include "export/CRtfExporter.h"
#include "export/ExportFixture.h"
#include "model/CMeeting.h"
#include "richtext/CPrintLayout.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{
// A4 in points, and the page's margins and footer offsets in points.
constexpr double PAGE_WIDTH = 595.276;
constexpr double PAGE_HEIGHT = 841.89;
constexpr double SIDE_MARGIN = 1334 / 20.0;
constexpr double MM = 72 / 25.4;

class PrintLayoutTest : public RichTextFixture
{
public:
    struct Word
    {
        QString text;
        int page;
        double xMin, yMin, xMax, yMax;
    };

    // Prints the document to a PDF file and reads back every word with its page and place.
    std::vector<Word> Print(QTextDocument& document, int& pageCount)
    {
        const QString path = m_folder.filePath(QStringLiteral("minutes.pdf"));
        {
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            const CPrintLayout layout(document, writer);
            pageCount = layout.PageCount();
            EXPECT_TRUE(layout.Print(writer));
        }
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
        std::vector<Word> words;
        int page = 0;
        static const QRegularExpression tag(QStringLiteral(
            R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        for (auto it = tag.globalMatch(html); it.hasNext();)
        {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(0) == QLatin1String("<page "))
                ++page;
            else
                words.push_back({match.captured(5), page, match.captured(1).toDouble(),
                                 match.captured(2).toDouble(), match.captured(3).toDouble(),
                                 match.captured(4).toDouble()});
        }
        EXPECT_EQ(page, pageCount) << "pages in the PDF";
        return words;
    }

    static std::vector<QString> PageTexts(const std::vector<Word>& words, int pageCount)
    {
        std::vector<QString> pages(pageCount);
        for (const Word& word : words)
            pages[word.page - 1] += word.text + QLatin1Char(' ');
        return pages;
    }

    // Each page ends with its footer, "Page N", 20 mm in from the right edge and above the bottom edge.
    static void ExpectFooters(const std::vector<Word>& words, int pageCount)
    {
        for (int page = 1; page <= pageCount; ++page)
        {
            const auto number = std::find_if(
                words.begin(), words.end(),
                [page](const Word& word) { return word.page == page && word.text == QString::number(page); });
            ASSERT_NE(number, words.end()) << "page " << page;
            EXPECT_EQ((number - 1)->text, "Page");
            EXPECT_NEAR(number->xMax, PAGE_WIDTH - 20 * MM, 3);
            EXPECT_GT(number->yMin, PAGE_HEIGHT - 20 * MM);
            EXPECT_LT(number->yMax, PAGE_HEIGHT - 10 * MM);
        }
    }

    std::unique_ptr<QTextDocument> Minutes(const CMeeting& meeting)
    {
        const std::string path = m_folder.filePath(QStringLiteral("minutes.rtf")).toStdString();
        EXPECT_TRUE(CRtfExporter(meeting, true, "Tahoma", 1).Convert(path));
        return Read(QByteArray::fromStdString(ExportFixture::ReadFile(path)));
    }

    QTemporaryDir m_folder;
};

TEST_F(PrintLayoutTest, ExportShowsItsTextAndFormatting)
{
    const auto document = Minutes(*ExportFixture::WeeklyMeeting());
    const std::string text = Text(*document);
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
    EXPECT_EQ(document->toPlainText().count(QLatin1String(CPrintLayout::PAGE_MARKER)), 2);
}

struct MeetingCase
{
    const char* name;
    std::vector<bool> pageBreakBefore; // one top-level agenda item each
    std::vector<const char*> pages;    // a word that each page shows ("" for a page with only its footer)
};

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
        CAgendaItem& item = ExportFixture::AddAgendaItem(meeting, "Topic" + std::to_string(++number));
        item.SetPageBreakBefore(pageBreak);
        item.SetDiscussion("{\\rtf1{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 Talk" + std::to_string(number) +
                           "\\par}");
    }
    const auto document = Minutes(meeting);
    int pageCount = 0;
    const std::vector<Word> words = Print(*document, pageCount);
    ASSERT_EQ(pageCount, int(GetParam().pages.size()));
    const std::vector<QString> pages = PageTexts(words, pageCount);
    for (int page = 0; page < pageCount; ++page)
    {
        const QString expected = QString::fromLatin1(GetParam().pages[page]);
        if (expected.isEmpty())
            EXPECT_EQ(pages[page], QStringLiteral("Page %1 ").arg(page + 1));
        else
            EXPECT_TRUE(pages[page].contains(expected)) << pages[page].toStdString();
        EXPECT_FALSE(pages[page].contains(QLatin1String("QXVPAGE")));
    }
    ExpectFooters(words, pageCount);
}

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
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs24 ";
    for (int i = 1; i <= 120; ++i)
        rtf += "Line" + QByteArray::number(i) +
               " holds words enough to wrap across the whole width of the "
               "page between its margins.\\par ";
    return rtf + "}";
}

bool IsFooter(const PrintLayoutTest::Word& word)
{
    return word.text == QLatin1String("Page") || word.text.toInt() == word.page;
}

TEST_F(PrintLayoutTest, LongTextWrapsBetweenTheMarginsAndFlowsOverPages)
{
    const auto document = Read(LongText());
    int pageCount = 0;
    const std::vector<Word> words = Print(*document, pageCount);
    EXPECT_GE(pageCount, 4);
    int lines = 0;
    for (const Word& word : words)
    {
        if (word.text.startsWith(QLatin1String("Line")))
        {
            EXPECT_EQ(word.text, QStringLiteral("Line%1").arg(++lines)) << "a line printed twice or lost";
        }
        if (IsFooter(word))
            continue;
        EXPECT_GT(word.xMin, SIDE_MARGIN - 1);
        EXPECT_LT(word.xMax, PAGE_WIDTH - SIDE_MARGIN + 1);
        EXPECT_GT(word.yMin, SIDE_MARGIN - 1);
        EXPECT_LT(word.yMax, PAGE_HEIGHT - 667 / 20.0 + 1);
    }
    EXPECT_EQ(lines, 120);
    ExpectFooters(words, pageCount);
}

// The bottom margin reaches lower than the footer's top: a full page used to print its last line and the
// page number over each other.
TEST_F(PrintLayoutTest, FullPageEndsAboveTheFooter)
{
    const auto document = Read(LongText());
    int pageCount = 0;
    const std::vector<Word> words = Print(*document, pageCount);
    ASSERT_GE(pageCount, 2);
    for (int page = 1; page < pageCount; ++page) // every page but the last is full
    {
        double footerTop = PAGE_HEIGHT;
        double textBottom = 0;
        for (const Word& word : words)
        {
            if (word.page != page)
                continue;
            if (IsFooter(word))
                footerTop = std::min(footerTop, word.yMin);
            else
                textBottom = std::max(textBottom, word.yMax);
        }
        EXPECT_LT(textBottom, footerTop) << "page " << page;
        // The page is still filled down to the footer, not cut short.
        EXPECT_GT(textBottom, footerTop - 40) << "page " << page;
    }
    ExpectFooters(words, pageCount);
}

// A picture of the given size in twips (a plain PNG), between the paragraphs "Above" and "Below".
QByteArray PictureBetweenWords(int widthTwips, int heightTwips)
{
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
    constexpr int COLUMN = 11906 - 2 * 1334; // A4's width between the side margins, in twips
    struct Case
    {
        const char* name;
        int widthTwips;
        int heightTwips;
        double printedHeight; // points; 0: as high as the page's text area allows
        int belowPage;
    };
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
        int pageCount = 0;
        const std::vector<Word> words = Print(*document, pageCount);
        const auto find = [&words](const char* text) {
            return *std::find_if(words.begin(), words.end(),
                                 [text](const Word& w) { return w.text == text; });
        };
        const Word above = find("Above");
        const Word below = find("Below");
        EXPECT_EQ(above.page, 1);
        EXPECT_EQ(below.page, c.belowPage);
        EXPECT_EQ(pageCount, c.belowPage);
        if (c.printedHeight > 0)
        {
            EXPECT_NEAR(below.yMin - above.yMax, c.printedHeight, 8);
        }
        ExpectFooters(words, pageCount);
    }
}
} // namespace
