// Time and memory of reading grow with the input, whatever it announces or repeats.
#include "AddressSpaceLimit.h"
#include "RichTextFixture.h"
#include "richtext/RichTextProperty.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTextTable>
#include <QUrl>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quorvane
{
namespace
{
class RtfReaderLimitsTest : public RichTextFixture
{
};

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// Reads with room for the address space to grow beyond what it holds when reading starts, and ends the
// process: with 0 when Read says it read the input, as expected, or says that memory ran out, as expected,
// and left the document empty. Memory that runs out unhandled aborts it.
[[noreturn]] void ReadWithin(const QByteArray& rtf, rlim_t room, bool read)
{
    QTextDocument document;
    const rlimit limit{AddressSpaceLimit::Mapped() + room, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    const bool done = CRtfReader::Read(rtf, document);
    std::exit(done == read && (done || document.isEmpty()) ? 0 : 1);
}

// Reads in a child process: the test program run again.
void ExpectReadWithin(const QByteArray& rtf, rlim_t room, bool read = true)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReadWithin(rtf, room, read), ::testing::ExitedWithCode(0), "");
}

TEST_F(RtfReaderLimitsTest, AParagraphKeepsABoundedNumberOfTabStops)
{
    // Every paragraph costs time for every stop it has: ten thousand stops on every one of them would make
    // reading take time in proportion to stops times paragraphs.
    const auto document =
        Read("{\\rtf1 " + QByteArray("\\tx100").repeated(10000) + "first\\par second\\par}");
    for (const char* text : {"first", "second"})
        EXPECT_EQ(BlockOf(*document, text).blockFormat().tabPositions().size(), 64) << text;
}

TEST_F(RtfReaderLimitsTest, AListHoldsABoundedNumberOfParagraphs)
{
    // Qt takes time in proportion to a list's length to add a paragraph to it: a list of 600 goes on in a new
    // list after 500, whether its paragraphs are numbered by \pn or by \ls.
    for (const char* paragraph : {"{\\pntext\\tab}{\\*\\pn\\pnlvlblt}item\\par ", "\\pard\\ls1 item\\par "})
    {
        const auto document = Read("{\\rtf1 " + QByteArray(paragraph).repeated(600) + "}");
        QList<const QTextList*> lists;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        {
            if (block.textList() && !lists.contains(block.textList()))
                lists.append(block.textList());
        }
        ASSERT_EQ(lists.size(), 2) << paragraph;
        EXPECT_EQ(lists[0]->count(), 500);
        EXPECT_EQ(lists[1]->count(), 100);
    }
}

TEST_F(RtfReaderLimitsTest, ATableHoldsCellsInProportionToTheCellsItsRowsEnd)
{
    // Qt gives every row of a table a cell for each column. A row of 100 cells has 63 columns, the last cell
    // holding the paragraphs of the cells beyond.
    const auto wide =
        Read("{\\rtf1\\intbl " + QByteArray("c\\cell ").repeated(100) + "\\row\\pard after\\par}");
    const auto* table = qobject_cast<QTextTable*>(wide->rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 63);
    EXPECT_EQ(table->cellAt(0, 62).lastPosition() - table->cellAt(0, 62).firstPosition(), 2 * 38 - 1);
    const std::string wideText = Text(*wide);
    EXPECT_EQ(std::count(wideText.begin(), wideText.end(), 'c'), 100);

    // A row of 63 cells and a thousand rows of one: the narrow rows do not take 63 cells each.
    const auto narrow = Read("{\\rtf1\\intbl " + QByteArray("c\\cell ").repeated(63) + "\\row " +
                             QByteArray("\\intbl n\\cell\\row ").repeated(1000) + "}");
    int cells = 0;
    for (QTextFrame* frame : narrow->rootFrame()->childFrames())
    {
        if (const auto* part = qobject_cast<QTextTable*>(frame))
            cells += part->rows() * part->columns();
    }
    EXPECT_LE(cells, 2 * (63 + 1000) + 63);
    const std::string narrowText = Text(*narrow);
    EXPECT_EQ(std::count(narrowText.begin(), narrowText.end(), 'n'), 1000);
}

TEST_F(RtfReaderLimitsTest, ATableHasTheRowsAndColumnsItsRowsEnter)
{
    // The table is made at the size its rows will have: what looks like rows but enters none adds none.
    const struct
    {
        const char* name;
        QByteArray rtf;
        int rows;
        int columns;
    } cases[] = {
        {"Rows",
         "{\\rtf1 " +
             QByteArray("\\trowd\\cellx1\\cellx2\\pard\\intbl a\\cell b\\cell\\row\r\n").repeated(300) +
             "\\pard after\\par}",
         300, 2},
        {"WiderLater", "{\\rtf1\\intbl a\\cell\\row\\intbl a\\cell b\\cell c\\cell\\row}", 2, 3},
        {"RowEndsOnly", "{\\rtf1\\intbl a\\cell\\row" + QByteArray("\\row").repeated(1000) + "}", 1, 1},
        {"RowsInHiddenGroups",
         "{\\rtf1\\intbl a\\cell\\row" + QByteArray("{\\*\\x\\intbl b\\cell\\row}").repeated(100) + "}", 1,
         1},
        // Rows wider than their definition: Qt needs a width for every column it takes away.
        {"WiderThanItsRowDefinition",
         "{\\rtf1\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell c\\trowd\\cellx100\\cellx200\\intbl "
         "a\\cell b\\cell "
         "c d\\cell\\row\\intbl e\\cell\\row\\pard after\\par}",
         2, 5},
        {"ParagraphOutsideEnds", "{\\rtf1\\intbl a\\cell\\row\\pard b\\par\\intbl c\\cell\\row}", 1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto document = Read(c.rtf);
        const auto* table = qobject_cast<QTextTable*>(document->rootFrame()->childFrames().value(0));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows(), c.rows);
        EXPECT_EQ(table->columns(), c.columns);
    }
}

TEST_F(RtfReaderLimitsTest, MemoryStaysInProportionToTheInput)
{
    if (!AddressSpaceLimit::Available())
        GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
    const QByteArray png = Encoded(QImage(1, 1, QImage::Format_RGB32), "png").toHex();
    const struct
    {
        const char* name;
        QByteArray rtf;
    } cases[] = {
        // Each group once copied the stops of the group around it.
        {"NestedTabStops", "{\\rtf1 " + QByteArray("\\tx1").repeated(80000) + QByteArray("{").repeated(999) +
                               "x" + QByteArray("}").repeated(999) + "}"},
        // Each picture once reserved room for half of the input still to come, and kept it.
        {"SmallPictures", "{\\rtf1 " + QByteArray("{\\pict\\pngblip " + png + "}").repeated(4000) + "}"},
        // Each picture that cannot be shown once had a placeholder image of its own.
        {"PicturesNotShown", "{\\rtf1 " + QByteArray("{\\pict}").repeated(80000) + "}"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectReadWithin(c.rtf, rlim_t(96) << 20);
    }
}

TEST_F(RtfReaderLimitsTest, PictureAnnouncingMorePixelsThanItsDataCanHoldIsNotDecoded)
{
    // A picture of 16 by 16 pixels whose header says 6000 by 5000: the image reader would make the whole
    // image of 120 MB from a few hundred bytes.
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray jpeg = Encoded(small, "jpeg");
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    const char size[] = {char(0x13), char(0x88), char(0x17), char(0x70)}; // height 5000, width 6000
    jpeg.replace(frame + 5, 4, QByteArray(size, 4));
    const QByteArray group = "{\\pict\\jpegblip\\picwgoal1440\\pichgoal1440 " + jpeg.toHex() + "}";
    const auto document = Read("{\\rtf1 a" + group + "b}");
    const QTextImageFormat picture =
        FormatOf(*document, QString(QChar::ObjectReplacementCharacter)).toImageFormat();
    const QImage shown =
        document->resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
    EXPECT_LT(shown.width(), 100);
    EXPECT_EQ(picture.width(), 96);
    EXPECT_EQ(picture.property(RichTextProperty::ORIGINAL_GROUP).toByteArray(), group);
    EXPECT_TRUE(CRtfWriter::Write(*document).contains(group));
}

TEST_F(RtfReaderLimitsTest, RunningOutOfMemoryIsAFailureAndLeavesTheDocumentEmpty)
{
    if (!AddressSpaceLimit::Available())
        GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
    // 4 MB of picture data with room for 1 MB.
    const QByteArray rtf =
        "{\\rtf1 before {\\pict\\pngblip " + QByteArray("89504e47").repeated(1000000) + "} after}";
    ExpectReadWithin(rtf, rlim_t(1) << 20, false);
    // With room enough, the same input is read.
    EXPECT_EQ(Text(*Read(rtf)), "before \ufffc after");
}
} // namespace
} // namespace quorvane
